#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/Inflate.hpp"
#include "level/TiledFields.hpp"
#include "level/TiledMap.hpp"

namespace loam {

/// Reads the size and tile ids of a map's tile layers: a list of ids, or base64 text of them,
/// plain or zlib, gzip or zstd compressed (zstd where the build has libzstd). Counts the tiles of
/// every layer it reads, so that a map is refused before it holds more than a level could.
class TiledTileData {
public:
    /// At most this many tiles in one layer, and in all layers together.
    static constexpr long long kMaxLayerTiles = 1LL << 20;
    static constexpr long long kMaxMapTiles = 1LL << 22;

    /// Failures go to `fields` and notes to `notes`; both must outlive this.
    TiledTileData(TiledFields& fields, std::vector<std::string>& notes);

    /// Reads the tile layer `entry`, which `where` names, into `layer`. A list longer than the
    /// layer is kept whole, with a note; a shorter one is kept as it is, for the loader to tell.
    /// Base64 data must hold exactly the layer's ids. Infinite maps' chunks are refused.
    bool readLayer(const nlohmann::json& entry, const std::string& where, TiledLayer& layer);

private:
    /// Counts `tiles` more; false once all the layers together hold more than kMaxMapTiles.
    bool count(long long tiles, const std::string& where);
    bool decode(const std::string& text, Compression compression, const std::string& where, long long tileCount,
                std::vector<std::uint32_t>& tiles);
    bool readList(const nlohmann::json& data, const std::string& where, long long tileCount, TiledLayer& layer);

    TiledFields& fields;
    std::vector<std::string>& notes;
    long long totalTiles = 0;
};

}
