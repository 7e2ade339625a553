#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace loam::test {

/// A zlib stream of `bytes`, or a gzip member when `gzip` is set, as Tiled writes compressed layers.
inline std::vector<std::uint8_t> deflateBytes(const std::vector<std::uint8_t>& bytes, bool gzip)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}
