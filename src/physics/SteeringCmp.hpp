#pragma once

#include "physics/PathSearch.hpp"
#include "scene/IComponent.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

namespace loam {

/// Walks its owner along an A* path over WalkGrid to a plant chosen at random,
/// at 50 px/s, facing left or right. Only cows carry it; CowAICmp decides when.
/// Steps are never shortened; a waypoint is reached when it is closer than
/// 0.2 px before a step, or when a second step in a row crosses it.
class SteeringCmp : public IComponent {
public:
    SteeringCmp(GameObject& owner, float tileSize);

    /// How far a cow walks along its path in a second, in world pixels.
    static constexpr float kSpeed = 50.f;

    /// Picks a random plant and plans a path to it. With no plant, or one on a
    /// blocked or off-grid cell, nothing changes. Always true.
    bool init() override;
    void update(float deltaTime) override;

    bool isArrived() const { return arrived; }
    void setArrived(bool value) { arrived = value; }
    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    void clearPath()
    {
        path.clear();
        passedWaypoint = false;
    }
    const std::vector<GridCell>& getPath() const { return path; }

    /// The cell of a world point: one row and one column past the tile it lies on.
    GridCell cellOf(sf::Vector2f point) const { return cellOf(point, tileSize); }
    static GridCell cellOf(sf::Vector2f point, float tileSize);
    sf::Vector2f pointOf(GridCell cell) const;

private:
    bool arrived = false;
    bool active = false;
    float tileSize;
    std::vector<GridCell> path; // the next waypoint is the last element
    bool passedWaypoint = false; // the last step crossed the next waypoint
};

}
