#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/TiledFields.hpp"
#include "level/TiledMap.hpp"

namespace loam {

/// Reads the map's "tilesets", in file order: embedded ones, and external JSON tilesets
/// (.tsj/.json, named relative to `mapFolder`, their image rebased onto the map's folder).
/// An XML tileset (.tsx) or a file of another kind is refused as Unsupported; a tileset with no
/// single image (an image collection) is kept, with a line in `notes`. False, with the failure
/// in `fields`, on a field or file it cannot read.
bool readTiledTilesets(TiledFields& fields, const nlohmann::json& root, const std::filesystem::path& mapFolder,
                       std::vector<TiledTileset>& tilesets, std::vector<std::string>& notes);

}
