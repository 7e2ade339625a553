// Bytes as compressed tile data. The first byte picks the compression, the
// next three (20 bits of them) the size the layer expects; the rest is the stream. Streams made
// here from the input also have to come back whole.

#include "FuzzSupport.hpp"

#include "level/Inflate.hpp"
#include "support/Deflate.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using loam::Compression;
using loam::test::deflateBytes;

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    static const Compression kinds[] = {Compression::None, Compression::Zlib, Compression::Gzip, Compression::Zstd};
    const Compression compression = kinds[data[0] % 4];
    // Up to 1 MiB, a quarter of the largest layer the reader accepts, to keep runs quick.
    const std::size_t expected = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8
        | static_cast<std::size_t>(data[3] & 0x0F) << 16;
    const std::vector<std::uint8_t> stream(data + 4, data + size);

    std::vector<std::uint8_t> out;
    std::string error;
    if (loam::inflateTileData(compression, stream, expected, out, error))
        PEAFLARE_FUZZ_CHECK(out.size() == expected);
    else
        PEAFLARE_FUZZ_CHECK(!error.empty());

    if (compression == Compression::Zlib || compression == Compression::Gzip) {
        const std::vector<std::uint8_t> packed = deflateBytes(stream, compression == Compression::Gzip);
        std::vector<std::uint8_t> back;
        PEAFLARE_FUZZ_CHECK(loam::inflateTileData(compression, packed, stream.size(), back, error));
        PEAFLARE_FUZZ_CHECK(back == stream);
        if (!stream.empty())
            PEAFLARE_FUZZ_CHECK(!loam::inflateTileData(compression, packed, stream.size() - 1, back, error));
    }
    return 0;
}
