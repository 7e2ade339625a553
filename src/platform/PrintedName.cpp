/*
 * Builds a printable copy of a name in one pass from left to right. Printable ASCII is copied byte
 * by byte, a run that characterLength accepts as one UTF-8 character is copied whole, and a byte
 * that fits neither goes through escape. After an escaped byte the scan moves on by one only, so a
 * valid character right behind it is still found.
 */
#include "platform/PrintedName.hpp"

namespace loam {
namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

/// How many bytes of one well-formed UTF-8 character start at `at`, 0 for
/// none. Overlong forms, surrogates and code points past U+10FFFF are not
/// well-formed: a terminal or a font would show them otherwise than as typed.
std::size_t characterLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // Bounds for the second byte, narrowed for the lead bytes at the edges: e0 80 80 would be an
    // overlong form, ed a0 80 a surrogate, and f4 90 80 80 lies past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    // The length test comes first, so that a character cut off by the end of the name is refused
    // before byte(1) reads past it.
    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t offset = 2; offset < length; ++offset) {
        if (!isContinuation(byte(offset)))
            return 0;
    }
    return length;
}

void escape(unsigned char byte, std::string& printed)
{
    static const char* const hexDigits = "0123456789abcdef";
    switch (byte) {
    case '\n':
        printed += "\\n";
        break;
    case '\r':
        printed += "\\r";
        break;
    case '\t':
        printed += "\\t";
        break;
    default:
        printed += "\\x";
        printed += hexDigits[byte >> 4];
        printed += hexDigits[byte & 0x0f];
    }
}

}

std::string PrintedName::of(std::string_view name)
{
    std::string printed;
    printed.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte >= 0x20 && byte < 0x7f) {
            printed += name[at++];
            continue;
        }
        const std::size_t length = byte >= 0x80 ? characterLength(name, at) : 0;
        if (length == 0) {
            escape(byte, printed);
            ++at;
            continue;
        }
        printed.append(name, at, length);
        at += length;
    }
    return printed;
}

}
