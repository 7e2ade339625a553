/*
 * Packs an image's alpha channel into one bit a pixel, so that a rectangle can be tested for full
 * opacity up to 64 pixels at a time. The constructor does all the reading and settles the
 * whole-picture answer as it goes; the area query then works on the packed words alone.
 */
#include "scene/PixelOpacity.hpp"

#include <algorithm>

namespace loam {

// A row is rounded up to whole words: 64 pixels take one word, 65 take two.
PixelOpacity::PixelOpacity(const sf::Image& image)
    : size(image.getSize())
    , wordsPerRow((static_cast<std::size_t>(size.x) + kWordBits - 1) / kWordBits)
    , bits(wordsPerRow * size.y, 0)
{
    // SFML complains of a read of an empty image's pixels.
    if (size.x == 0 || size.y == 0)
        return;
    const sf::Uint8* pixels = image.getPixelsPtr();
    bool all = true;
    for (std::size_t y = 0; y < size.y; ++y) {
        const sf::Uint8* alpha = pixels + y * size.x * 4 + 3;
        std::uint64_t* row = bits.data() + y * wordsPerRow;
        for (std::size_t x = 0; x < size.x; ++x) {
            if (alpha[x * 4] == 255)
                row[x / kWordBits] |= std::uint64_t {1} << (x % kWordBits);
            else
                all = false;
        }
    }
    wholeOpaque = all;
}

bool PixelOpacity::isOpaque(const sf::IntRect& area) const
{
    if (area.width <= 0 || area.height <= 0 || area.left < 0 || area.top < 0
        || static_cast<long long>(area.left) + area.width > static_cast<long long>(size.x)
        || static_cast<long long>(area.top) + area.height > static_cast<long long>(size.y))
        return false;
    const std::size_t left = static_cast<std::size_t>(area.left);
    const std::size_t right = left + static_cast<std::size_t>(area.width);
    for (std::size_t y = static_cast<std::size_t>(area.top); y < static_cast<std::size_t>(area.top + area.height); ++y) {
        const std::uint64_t* row = bits.data() + y * wordsPerRow;
        for (std::size_t x = left; x < right;) {
            const std::size_t bit = x % kWordBits;
            const std::size_t span = std::min<std::size_t>(kWordBits - bit, right - x);
            // A full span has its own case because shifting a 64-bit value by 64 is undefined. For
            // left 60 and width 10, the first pass has bit 60 and span 4, so the mask is bits 60
            // to 63; the second has bit 0 and span 6, mask 0x3F.
            const std::uint64_t mask = (span == kWordBits ? ~std::uint64_t {0} : (std::uint64_t {1} << span) - 1) << bit;
            if ((row[x / kWordBits] & mask) != mask)
                return false;
            x += span;
        }
    }
    return true;
}

}
