/*
 * Unpacks a layer's tile bytes and accepts them only when they come to exactly the expected count.
 * Raw data is compared and copied, zlib and gzip share one routine, and zstd is compiled in only
 * under PEAFLARE_HAVE_ZSTD. Both decoders work in a buffer one byte longer than expected, which is
 * trimmed on success and emptied when the result is refused.
 */
#include "level/Inflate.hpp"

#include <climits>

#include <zlib.h>
#ifdef PEAFLARE_HAVE_ZSTD
#include <zstd.h>
#include <zstd_errors.h>
#endif

namespace loam {

namespace {

bool inflateZlib(const std::vector<std::uint8_t>& in, bool gzip, std::size_t expectedSize,
                 std::vector<std::uint8_t>& out, std::string& error)
{
    const char* const format = gzip ? "gzip" : "zlib";
    // zlib counts in uInt, so both sizes must fit one; the >= keeps room for the spare byte added
    // below.
    if (in.size() > UINT_MAX || expectedSize >= UINT_MAX) {
        error = std::string("the ") + format + " data is too large";
        return false;
    }
    z_stream stream{};
    // 15 selects the largest window, 32 KiB; adding 16 makes zlib expect a gzip wrapper in place
    // of its own.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        error = std::string("the ") + format + " decoder could not start";
        return false;
    }
    // One byte of spare room tells data that runs on past the expected end from data that ends there.
    out.assign(expectedSize + 1, 0);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // All the input and all the room are given in one call, so a result other than Z_STREAM_END
    // means the stream was not completed.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result == Z_STREAM_END && produced == expectedSize) {
        out.resize(expectedSize);
        return true;
    }
    out.clear();
    // Tested before the result, since a filled spare byte means too much data whether or not the
    // stream also ended there.
    if (produced > expectedSize)
        error = std::string("the ") + format + " data holds more than the layer's "
            + std::to_string(expectedSize) + " bytes";
    else if (result == Z_STREAM_END)
        error = std::string("the ") + format + " data holds " + std::to_string(produced)
            + " bytes, the layer needs " + std::to_string(expectedSize);
    else
        error = std::string("the ") + format + " data is damaged or cut short";
    return false;
}

#ifdef PEAFLARE_HAVE_ZSTD
bool inflateZstd(const std::vector<std::uint8_t>& in, std::size_t expectedSize,
                 std::vector<std::uint8_t>& out, std::string& error)
{
    out.assign(expectedSize + 1, 0);
    const std::size_t result = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    if (!ZSTD_isError(result) && result == expectedSize) {
        out.resize(expectedSize);
        return true;
    }
    out.clear();
    // Data that overruns even the spare byte comes back as this error; data exactly one byte too
    // long decodes and is caught by the size test further down.
    if (ZSTD_isError(result) && ZSTD_getErrorCode(result) == ZSTD_error_dstSize_tooSmall)
        error = "the zstd data holds more than the layer's " + std::to_string(expectedSize) + " bytes";
    else if (ZSTD_isError(result))
        error = std::string("the zstd data is damaged (") + ZSTD_getErrorName(result) + ")";
    else if (result > expectedSize)
        error = "the zstd data holds more than the layer's " + std::to_string(expectedSize) + " bytes";
    else
        error = "the zstd data holds " + std::to_string(result) + " bytes, the layer needs "
            + std::to_string(expectedSize);
    return false;
}
#endif

}

bool zstdAvailable()
{
#ifdef PEAFLARE_HAVE_ZSTD
    return true;
#else
    return false;
#endif
}

bool inflateTileData(Compression compression, const std::vector<std::uint8_t>& in,
                     std::size_t expectedSize, std::vector<std::uint8_t>& out, std::string& error)
{
    switch (compression) {
    case Compression::None:
        // A mismatch leaves out as it was, unlike the decoders, which empty it.
        if (in.size() != expectedSize) {
            error = "the data holds " + std::to_string(in.size()) + " bytes, the layer needs "
                + std::to_string(expectedSize);
            return false;
        }
        out = in;
        return true;
    case Compression::Zlib:
        return inflateZlib(in, false, expectedSize, out, error);
    case Compression::Gzip:
        return inflateZlib(in, true, expectedSize, out, error);
    case Compression::Zstd:
#ifdef PEAFLARE_HAVE_ZSTD
        return inflateZstd(in, expectedSize, out, error);
#else
        error = "this build of the game cannot read zstd-compressed layers (it was built without "
                "libzstd); save the map with zlib or gzip compression instead";
        return false;
#endif
    }
    // Reached only by a value that is none of the enumerators.
    error = "unknown compression";
    return false;
}

}
