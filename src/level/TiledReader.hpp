#pragma once

#include <filesystem>
#include <string>

#include "level/TiledMap.hpp"

namespace loam {

/// Reads a map saved by the Tiled editor as JSON (.tmj/.json).
///
/// Never throws and never crashes on any bytes. On failure the returned map has a status other
/// than OK, a message naming the file, layer, tileset or field at fault, and no layers, tilesets
/// or notes. Besides plain and base64 tile data it reads zlib and gzip compression (zstd where
/// the build has libzstd) and external JSON tilesets (.tsj/.json, relative to the map's folder).
/// An object made from a JSON object template (.tj, relative to the map's folder) has the
/// template's fields and properties where it does not set its own, as Tiled shows it; a template
/// that cannot be read (an XML .tx, a missing file) leaves the object as the map writes it, with
/// a line in `problems`. Image and group layers and other things the game has no use for are
/// passed over with a note. Infinite maps, XML tilesets and sizes beyond what a level could hold
/// are refused.
class TiledReader {
public:
    /// Reads the file; external tilesets are looked up beside it.
    static TiledMap parseFile(const std::filesystem::path& file);
    /// Reads map JSON held in memory; external tilesets are looked up in `mapFolder`.
    static TiledMap parseText(const std::string& json, const std::filesystem::path& mapFolder);

    /// Reads a JSON object types file as Tiled 1.8 writes it (a list of {name, properties}).
    /// Never throws; on failure returns no types and names the fault in `problem`.
    static TiledObjectTypes parseObjectTypesFile(const std::filesystem::path& file, std::string& problem);
};

}
