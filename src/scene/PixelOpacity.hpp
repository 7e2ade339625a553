#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loam {

/// Which pixels of a picture are fully opaque, taken from its image once, so that whether a part
/// of it can stand in for what lies under it is known without the image or the texture's pixels.
class PixelOpacity {
public:
    /// A picture of no pixels.
    PixelOpacity() = default;
    explicit PixelOpacity(const sf::Image& image);

    /// Whether every pixel of `area` is fully opaque; false for an area not wholly inside the picture.
    bool isOpaque(const sf::IntRect& area) const;
    /// The same for the whole picture; false for an empty one.
    bool isOpaque() const { return wholeOpaque; }

    sf::Vector2u getSize() const { return size; }

private:
    static constexpr unsigned kWordBits = 64;

    sf::Vector2u size;
    std::size_t wordsPerRow = 0;
    /// One bit a pixel, row by row, each row starting on a new word: set where the pixel is opaque.
    std::vector<std::uint64_t> bits;
    bool wholeOpaque = false;
};

}
