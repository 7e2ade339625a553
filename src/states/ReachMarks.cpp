/*
 * Draws flat rings on the ground beneath the objects marked as in reach. mark() measures the
 * object's sprite at once and stores only the kind, id and rectangle, so draw() needs no live
 * object, and a ring stays where it was until the marks are cleared and made again.
 */
#include "states/ReachMarks.hpp"

#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <cmath>
#include <cstddef>

namespace loam {
namespace {

constexpr std::size_t kRingPoints = 24;
const sf::Color kPlantRing(255, 244, 170);
const sf::Color kCowRing(255, 140, 90);

}

sf::FloatRect ReachMarks::figureOf(const GameObject& object)
{
    if (const auto animation = object.getComponent<SpriteAnimationCmp>()) {
        if (const auto sprite = animation->getSprite())
            return sprite->getGlobalBounds();
    }
    // Without a sprite the figure has no size, so groundUnder() gives an empty rectangle at the
    // object's position.
    return {object.getPosition(), sf::Vector2f(0.f, 0.f)};
}

sf::FloatRect ReachMarks::groundUnder(const GameObject& object)
{
    const sf::FloatRect figure = figureOf(object);
    // As wide as most of the figure and a third as high, around the foot of its frame: the
    // sheets leave little room under their figures.
    const float width = figure.width * 0.8f;
    const float height = width / 3.f;
    // A figure 60 wide and 50 high at (0, 0) gives a ring 48 by 16 at (6, 37.2): centred, with a
    // fifth of its height below the frame.
    return {figure.left + (figure.width - width) / 2.f, figure.top + figure.height - height * 0.8f, width, height};
}

ReachMarks::ReachMarks(GameObject& owner, sf::RenderTarget& target)
    : IRenderComponent(owner, target)
    , ring(kRingPoints)
{
    ring.setOutlineThickness(1.f);
}

void ReachMarks::mark(Kind kind, const GameObject& object)
{
    marks.push_back({kind, object.getId(), groundUnder(object)});
}

void ReachMarks::draw()
{
    for (const Mark& shownMark : marks) {
        const sf::Color ink = shownMark.kind == Kind::Cow ? kCowRing : kPlantRing;
        // The outline grows outwards; the ellipse leaves room for it inside the ring's bounds.
        const float thickness = ring.getOutlineThickness();
        // A 48 by 16 ring gets radii 23 and 7; the outline of 1 brings them back to about 24 and
        // 8.
        const sf::Vector2f radius(shownMark.ring.width / 2.f - thickness, shownMark.ring.height / 2.f - thickness);
        const sf::Vector2f centre(shownMark.ring.left + shownMark.ring.width / 2.f,
            shownMark.ring.top + shownMark.ring.height / 2.f);
        for (std::size_t k = 0; k < kRingPoints; ++k) {
            // Steps of 15 degrees, ending at 345, since the shape closes itself.
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(kRingPoints);
            ring.setPoint(k, centre + sf::Vector2f(radius.x * std::cos(angle), radius.y * std::sin(angle)));
        }
        ring.setFillColor(sf::Color(ink.r, ink.g, ink.b, 60));
        ring.setOutlineColor(sf::Color(ink.r, ink.g, ink.b, 170));
        renderWindow.draw(ring);
        DrawStats::addDrawCall();
    }
}

}
