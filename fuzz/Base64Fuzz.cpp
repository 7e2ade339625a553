// Bytes as base64 text, and bytes encoded and decoded again.

#include "FuzzSupport.hpp"

#include "level/Base64.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A newline follows the groups starting at byte 54, 111 and so on, that is after every 57 bytes or
// 76 characters.
std::string encode(const std::uint8_t* data, std::size_t size)
{
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < size; i += 3) {
        // Bytes fill the 24 bits from the top, so a short last group ends in zero bits: the single
        // byte 0xFF gives 63 and 48, written "/w==".
        std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16;
        if (i + 1 < size)
            group |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size)
            group |= data[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += i + 1 < size ? alphabet[(group >> 6) & 63] : '=';
        text += i + 2 < size ? alphabet[group & 63] : '=';
        // Tiled never wraps, but hand-edited files may; whitespace must not matter.
        if (i % 57 == 54)
            text += '\n';
    }
    return text;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> decoded;
    // Rejected text is fine; accepted text may yield at most three bytes per four characters, with
    // 3 to spare for the rounded division.
    if (loam::decodeBase64(loam::fuzz::asText(data, size), decoded))
        PEAFLARE_FUZZ_CHECK(decoded.size() <= size * 3 / 4 + 3);

    std::vector<std::uint8_t> roundTrip;
    // Encoded bytes must always decode, even when the input is empty.
    PEAFLARE_FUZZ_CHECK(loam::decodeBase64(encode(data, size), roundTrip));
    PEAFLARE_FUZZ_CHECK(roundTrip == std::vector<std::uint8_t>(data, data + size));
    return 0;
}
