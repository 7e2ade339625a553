#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loam {

enum class Compression { None, Zlib, Gzip, Zstd };

/// Whether this build can read zstd-compressed layers (libzstd was found at build time).
bool zstdAvailable();

/// Decompresses `in` into `out`, which must come out exactly `expectedSize` bytes long.
/// Never writes more than `expectedSize` bytes, whatever the input claims. On failure returns
/// false and says why in `error` (a phrase such as "the zlib data is damaged").
bool inflateTileData(Compression compression, const std::vector<std::uint8_t>& in,
                     std::size_t expectedSize, std::vector<std::uint8_t>& out, std::string& error);

}
