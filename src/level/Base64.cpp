/*
 * Turns base64 text into bytes through a 256-entry table built at compile time, gathering six bits
 * per character and emitting a byte whenever eight are ready.
 */
#include "level/Base64.hpp"

#include <array>

namespace loam {

namespace {

constexpr int kInvalid = -1;
constexpr int kSkip = -2;
constexpr int kPad = -3;

constexpr std::array<int, 256> makeTable()
{
    std::array<int, 256> table{};
    for (int& entry : table)
        entry = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    table[static_cast<unsigned char>(' ')] = kSkip;
    table[static_cast<unsigned char>('\n')] = kSkip;
    table[static_cast<unsigned char>('\r')] = kSkip;
    table[static_cast<unsigned char>('\t')] = kSkip;
    table[static_cast<unsigned char>('=')] = kPad;
    return table;
}

constexpr std::array<int, 256> kTable = makeTable();

}

bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    int groupLength = 0;
    bool padded = false;
    for (const char c : text) {
        const int value = kTable[static_cast<unsigned char>(c)];
        if (value == kSkip)
            continue;
        // Bytes decoded before the bad character stay in out, so callers must go by the return
        // value.
        if (value == kInvalid)
            return false;
        if (value == kPad) {
            padded = true;
            continue;
        }
        // After the first '=' only more padding or whitespace may follow.
        if (padded)
            return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        groupLength = (groupLength + 1) % 4;
        // "TWFu" carries 19, 22, 5 and 46: after "TW" twelve bits are held, eight leave as 0x4D
        // and four wait for the next character.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFFu));
        }
    }
    return groupLength != 1;
}

}
