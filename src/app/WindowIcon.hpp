#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Window.hpp>

#include <optional>

namespace loam {

/// The game's icon on its window: the same picture the desktop's menu shows.
/// A window loses its icon when it is created again, so whoever re-creates
/// the window applies it again.
class WindowIcon {
public:
    /// The icon's pixels from the game folder; empty, with one line on
    /// sf::err naming the file, when it cannot be read.
    static std::optional<sf::Image> load();

    /// Sets the icon on an open window; false (and the window keeps the
    /// desktop's default) when the icon cannot be read.
    static bool apply(sf::Window& window);
};

}
