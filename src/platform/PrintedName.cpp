/*
 * Copies a name byte by byte, writing escapes for control characters.
 */
#include "platform/PrintedName.hpp"

namespace loam {

std::string PrintedName::of(std::string_view name)
{
    static const char* const hexDigits = "0123456789abcdef";
    std::string printed;
    printed.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            printed += c;
            continue;
        }
        switch (c) {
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
            // The high half comes first: byte 0x1b ends in "1b".
            printed += "\\x";
            printed += hexDigits[byte >> 4];
            printed += hexDigits[byte & 0x0f];
        }
    }
    return printed;
}

}
