// The C++ library of mingw-w64 turns a narrow file name into a wide one
// through the C library's mbrtowc, whose "C" locale reads each byte as a
// letter of Latin-1; Windows' own C library has no UTF-8 locale to set. Every
// narrow name of the game is UTF-8 (the manifest makes it the program's code
// page too), so this mbrtowc, linked into each program in place of the C
// library's, reads UTF-8: a game unpacked into "C:\Spiele\花园" finds its files.

#include <cerrno>
#include <cwchar>

namespace {

constexpr std::size_t kInvalid = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);
/// What a letter beyond one UTF-16 unit becomes: mbrtowc gives one wchar_t.
constexpr wchar_t kReplacement = 0xFFFD;

}

extern "C" std::size_t mbrtowc(wchar_t* out, const char* in, std::size_t available, std::mbstate_t*)
{
    if (!in)
        return 0;
    if (available == 0)
        return kIncomplete;
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    unsigned letter = bytes[0];
    std::size_t length = 1;
    unsigned smallest = 0;
    if (letter < 0x80) {
    } else if ((letter & 0xE0) == 0xC0) {
        length = 2, letter &= 0x1F, smallest = 0x80;
    } else if ((letter & 0xF0) == 0xE0) {
        length = 3, letter &= 0x0F, smallest = 0x800;
    } else if ((letter & 0xF8) == 0xF0) {
        length = 4, letter &= 0x07, smallest = 0x10000;
    } else {
        errno = EILSEQ;
        return kInvalid;
    }
    if (available < length)
        return kIncomplete;
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            errno = EILSEQ;
            return kInvalid;
        }
        letter = letter << 6 | (bytes[i] & 0x3F);
    }
    if (letter < smallest || (letter >= 0xD800 && letter < 0xE000) || letter > 0x10FFFF) {
        errno = EILSEQ;
        return kInvalid;
    }
    if (out)
        *out = letter > 0xFFFF ? kReplacement : static_cast<wchar_t>(letter);
    return letter == 0 ? 0 : length;
}
