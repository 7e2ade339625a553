#include "physics/SteeringCmp.hpp"

#include "physics/WalkGrid.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <cmath>
#include <random>

namespace loam {

SteeringCmp::SteeringCmp(GameObject& owner, float tileSize)
    : IComponent(owner)
    , tileSize(tileSize)
{
}

GridCell SteeringCmp::cellOf(sf::Vector2f point, float tileSize)
{
    const float x = std::trunc(point.x);
    const float y = std::trunc(point.y);
    return {static_cast<int>(std::trunc(y / tileSize)) + 1, static_cast<int>(std::trunc(x / tileSize)) + 1};
}

sf::Vector2f SteeringCmp::pointOf(GridCell cell) const
{
    return {static_cast<float>(cell.second) * tileSize, static_cast<float>(cell.first) * tileSize};
}

bool SteeringCmp::init()
{
    const GridCell start = cellOf(gameObject.getPosition());

    // Finding nothing to walk to is no failure of the component: returning
    // false would stop the owner's later components from initialising.
    const auto plants = GameObjectManager::getInstance().getGameObjectsByType(ObjectType::Plant);
    if (plants.empty())
        return true;

    std::random_device seed;
    std::mt19937 engine(seed());
    std::uniform_int_distribution<std::size_t> pick(0, plants.size() - 1);
    const auto plant = plants[pick(engine)].lock();
    if (!plant)
        return true;

    const GridCell goal = cellOf(plant->getPosition());
    if (!isWalkable(WalkGrid, goal))
        return true;

    path = findPath(PathNode {start.first, start.second, 0, 0, 0}, goal);
    passedWaypoint = false;
    return true;
}

void SteeringCmp::update(float deltaTime)
{
    if (!active)
        return;
    if (path.empty()) {
        arrived = true;
        return;
    }

    const sf::Vector2f waypoint = pointOf(path.back());
    const sf::Vector2f position = gameObject.getPosition();
    const sf::Vector2f d = waypoint - position;
    const float dist = static_cast<float>(
        std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y));

    const float step = deltaTime * kSpeed;
    if (dist != 0.f) {
        const sf::Vector2f dir = d / dist;
        const sf::Vector2f next = position + dir * step;

        const bool moving = std::fabs(dir.x) > 0.001f || std::fabs(dir.y) > 0.001f;
        if (moving && std::fabs(dir.x) >= std::fabs(dir.y)) {
            // Without an animation the cow still walks; it just cannot turn.
            if (const auto animation = gameObject.getComponent<SpriteAnimationCmp>()) {
                if (dir.x > 0.001f && animation->getAnimation() != CowAnimation::WalkRight)
                    animation->setAnimation(CowAnimation::WalkRight);
                else if (dir.x < -0.001f && animation->getAnimation() != CowAnimation::WalkLeft)
                    animation->setAnimation(CowAnimation::WalkLeft);
            }
        }
        gameObject.setPosition(next);
    }

    // A step that crosses the waypoint twice in a row is swinging about it.
    // Waiting for a landing within 0.2 px alone would, at a steady frame
    // rate, keep it swinging for good about most waypoints.
    const bool passes = dist < step;
    if (dist < 0.2f || (passes && passedWaypoint)) {
        path.pop_back();
        passedWaypoint = false;
    } else {
        passedWaypoint = passes;
    }
}

}
