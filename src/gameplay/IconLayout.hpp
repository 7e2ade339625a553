#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

namespace loam {

class GameObject;

/// Where the plants' status icons are drawn. Each keeps the place its recipe gives it (its
/// owner's position plus its offset) unless an icon of another plant laid out before it holds that
/// place; it then goes to the nearest place that no other plant's icon holds. A plant's own icons
/// keep their places among themselves.
class IconLayout {
public:
    struct Icon {
        /// Which plant the icon belongs to; icons of one plant never move for each other.
        int plant = 0;
        /// The place its recipe gives it, in world pixels.
        sf::FloatRect place;
    };

    /// The top-left corner of each of `icons`, which come in the order they are laid out: the
    /// first keeps its place.
    static std::vector<sf::Vector2f> layOut(const std::vector<Icon>& icons);

    /// Lays out the icons of `plants` at their positions of this frame, after everything that moves
    /// them: the plant drawn on top (the lowest foot) first, so an icon moves only where one drawn
    /// over it would hide it.
    static void arrange(std::vector<std::shared_ptr<GameObject>> plants);

    /// Whether `a` and `b` share more than a rounding error of area.
    static bool overlap(const sf::FloatRect& a, const sf::FloatRect& b);
};

}
