#include "states/TroubleArrows.hpp"

#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "states/Palette.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace loam {
namespace {

/// The badge's radius and its edge, in design pixels.
constexpr float kBadge = 22.f;
constexpr float kBadgeEdge = 3.f;
/// From the edge of the design space, and from its top, where the strip and the notice lie.
constexpr float kFromEdge = 44.f;
constexpr float kFromTop = 100.f;

const sf::Color kBadgeFill(24, 30, 20, 235);
const sf::Color kLeaf(120, 200, 90);
const sf::Color kHorn(240, 228, 200);
const sf::Color kMuzzle(236, 160, 170);

bool inTrouble(const GameObject& object)
{
    if (object.getType() == ObjectType::Plant) {
        const auto behaviour = object.getComponent<PlantAICmp>();
        return behaviour && behaviour->state != PlantAICmp::Wandering;
    }
    const auto behaviour = object.getComponent<CowAICmp>();
    return behaviour && behaviour->state == CowAICmp::Eating;
}

sf::ConvexShape polygon(std::initializer_list<sf::Vector2f> points, sf::Vector2f at, sf::Color fill)
{
    sf::ConvexShape shape(points.size());
    std::size_t index = 0;
    for (const sf::Vector2f point : points)
        shape.setPoint(index++, point);
    shape.setPosition(at);
    shape.setFillColor(fill);
    shape.setOutlineColor(Palette::kRim);
    shape.setOutlineThickness(2.f);
    return shape;
}

void drawShape(sf::RenderTarget& target, const sf::Shape& shape)
{
    target.draw(shape);
    DrawStats::addDrawCall();
}

/// Behind the badge, what stands out of its top: a plant's leaf, or a cow's two horns. Upright
/// whichever way the arrow points, so that the kind reads at a glance.
void drawCrest(sf::RenderTarget& target, TroubleArrows::Kind kind, sf::Vector2f at)
{
    if (kind == TroubleArrows::Kind::Plant) {
        drawShape(target, polygon({{0.f, -kBadge - 20.f}, {11.f, -kBadge - 4.f}, {8.f, -kBadge + 8.f},
                                      {-8.f, -kBadge + 8.f}, {-11.f, -kBadge - 4.f}},
                              at, kLeaf));
        return;
    }
    for (const float side : {-1.f, 1.f})
        drawShape(target,
            polygon({{side * 6.f, -kBadge + 6.f}, {side * 22.f, -kBadge - 16.f}, {side * 20.f, -kBadge + 12.f}}, at,
                kHorn));
}

/// In the badge: a plant's warning mark, or a cow's muzzle.
void drawFace(sf::RenderTarget& target, TroubleArrows::Kind kind, sf::Vector2f at)
{
    if (kind == TroubleArrows::Kind::Plant) {
        sf::RectangleShape bar(sf::Vector2f(6.f, 16.f));
        bar.setPosition(at + sf::Vector2f(-3.f, -13.f));
        bar.setFillColor(Palette::kAlertInk);
        drawShape(target, bar);
        sf::RectangleShape dot(sf::Vector2f(6.f, 6.f));
        dot.setPosition(at + sf::Vector2f(-3.f, 6.f));
        dot.setFillColor(Palette::kAlertInk);
        drawShape(target, dot);
        return;
    }
    sf::CircleShape muzzle(9.f);
    muzzle.setOrigin(9.f, 9.f);
    muzzle.setScale(1.4f, 1.f);
    muzzle.setPosition(at + sf::Vector2f(0.f, 3.f));
    muzzle.setFillColor(kMuzzle);
    drawShape(target, muzzle);
}

}

void TroubleArrows::aim(const sf::RenderTarget& target, const sf::View& world)
{
    arrows.clear();
    // The world view fills the design-space rectangle, as the design view does: a point goes
    // from the one to the other through the window's normalised coordinates, no pixel rounded.
    const sf::Transform toDesign
        = DesignSpace::view(target.getSize()).getInverseTransform() * world.getTransform();
    const sf::FloatRect space(0.f, 0.f, static_cast<float>(DesignSpace::width), static_cast<float>(DesignSpace::height));
    const GameObjectManager& objects = GameObjectManager::getInstance();
    for (const ObjectType type : {ObjectType::Plant, ObjectType::Cow}) {
        for (const auto& object : objects.getLiveObjectsByType(type)) {
            if (!inTrouble(*object))
                continue;
            const sf::Vector2f middle = toDesign.transformPoint(object->getPosition() + object->getCenterOffset());
            if (space.contains(middle))
                continue;
            const Kind kind = type == ObjectType::Plant ? Kind::Plant : Kind::Cow;
            const sf::Vector2f at = edgePoint(middle);
            // A bed in trouble would stack its arrows into a blot: one of a kind stands for those it would cover.
            const auto covers = [&](const Arrow& shown) {
                const sf::Vector2f apart = shown.at - at;
                return shown.kind == kind && std::hypot(apart.x, apart.y) < 2.f * kBadge;
            };
            if (std::none_of(arrows.begin(), arrows.end(), covers))
                arrows.push_back({kind, at, middle});
        }
    }
}

sf::FloatRect TroubleArrows::arrowArea()
{
    return {kFromEdge, kFromTop, static_cast<float>(DesignSpace::width) - 2.f * kFromEdge,
        static_cast<float>(DesignSpace::height) - kFromTop - kFromEdge};
}

sf::Vector2f TroubleArrows::edgePoint(sf::Vector2f point)
{
    const sf::FloatRect area = arrowArea();
    const sf::Vector2f half(area.width / 2.f, area.height / 2.f);
    const sf::Vector2f middle(area.left + half.x, area.top + half.y);
    const sf::Vector2f away = point - middle;
    float reach = 1.f;
    if (std::abs(away.x) > half.x)
        reach = std::min(reach, half.x / std::abs(away.x));
    if (std::abs(away.y) > half.y)
        reach = std::min(reach, half.y / std::abs(away.y));
    return middle + away * reach;
}

void TroubleArrows::draw(sf::RenderTarget& target) const
{
    for (const Arrow& arrow : arrows)
        draw(target, arrow);
}

void TroubleArrows::draw(sf::RenderTarget& target, const Arrow& arrow)
{
    const sf::Vector2f away = arrow.towards - arrow.at;
    const float length = std::hypot(away.x, away.y);
    const sf::Vector2f along = length > 0.f ? away / length : sf::Vector2f(1.f, 0.f);
    const sf::Vector2f across(-along.y, along.x);
    drawCrest(target, arrow.kind, arrow.at);
    // Over the crest, which it may cross when it points up; under the badge, whose edge runs over its base.
    drawShape(target,
        polygon({along * (kBadge + 22.f), along * (kBadge - 6.f) + across * 16.f, along * (kBadge - 6.f) - across * 16.f},
            arrow.at, Palette::kAlertInk));
    sf::CircleShape badge(kBadge - kBadgeEdge);
    badge.setOrigin(kBadge - kBadgeEdge, kBadge - kBadgeEdge);
    badge.setPosition(arrow.at);
    badge.setFillColor(kBadgeFill);
    badge.setOutlineColor(Palette::kAlertInk);
    badge.setOutlineThickness(kBadgeEdge);
    drawShape(target, badge);
    drawFace(target, arrow.kind, arrow.at);
}

}
