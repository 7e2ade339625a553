/*
 * Maps the corners of the view's normalised square, -1 to 1 on both axes, back into the world and
 * returns the smallest upright box around them; all four are needed because turning the view
 * changes which corner lies outermost.
 */
#include "scene/ViewArea.hpp"

#include <algorithm>

#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/View.hpp>

namespace loam {

sf::FloatRect ViewArea::of(const sf::View& view)
{
    const sf::Transform& toWorld = view.getInverseTransform();
    sf::Vector2f low = toWorld.transformPoint(-1.f, -1.f);
    sf::Vector2f high = low;
    for (const sf::Vector2f corner : {sf::Vector2f(1.f, -1.f), sf::Vector2f(-1.f, 1.f), sf::Vector2f(1.f, 1.f)}) {
        const sf::Vector2f point = toWorld.transformPoint(corner);
        low.x = std::min(low.x, point.x);
        low.y = std::min(low.y, point.y);
        high.x = std::max(high.x, point.x);
        high.y = std::max(high.y, point.y);
    }
    return sf::FloatRect(low, high - low);
}

}
