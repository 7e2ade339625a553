#pragma once

#include <SFML/Graphics/Rect.hpp>

namespace sf {
class View;
}

namespace loam {

/// Which part of the world a view shows.
class ViewArea {
public:
    /// As an axis-aligned rectangle in world coordinates (for a turned view, the box around it).
    static sf::FloatRect of(const sf::View& view);
};

}
