#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

namespace loam {

/// Whether pictures can stand in for what lies under them.
class PixelOpacity {
public:
    /// Whether every pixel of `area` is fully opaque; false for an area not wholly inside the image.
    static bool isOpaque(const sf::Image& image, const sf::IntRect& area);
    /// The same for the whole image; false for an empty one.
    static bool isOpaque(const sf::Image& image);
};

}
