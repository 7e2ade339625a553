#include "Walker.hpp"

#include "Hands.hpp"
#include "gameplay/GardenRules.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "physics/WalkGrid.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <cmath>

namespace loam::autoplay {
namespace {

constexpr float kTile = GardenRules::kWalkCellSize;
// A little over half a step at the farmer's speed and 60 frames a second: closer than this, one
// more step overshoots.
constexpr float kNear = 1.3f;
constexpr int kStuckFrames = 20;
// Within this many pixels (across plus down) the farmer walks straight at his goal.
constexpr float kClose = 40.f;

sf::Vector2f cornerOf(GridCell cell)
{
    return {static_cast<float>(cell.second) * kTile, static_cast<float>(cell.first) * kTile};
}

}

Walker::Walker()
{
    std::vector<sf::FloatRect> solids;
    for (const auto& [id, object] : GameObjectManager::getInstance().getGameObjects()) {
        if (object->getType() == ObjectType::Player)
            continue;
        for (const auto& component : object->getComponents()) {
            const auto box = std::dynamic_pointer_cast<BoxCollisionCmp>(component);
            if (box && !box->isTrigger())
                solids.push_back(box->getShape());
        }
    }
    // The farmer's grid covers the cows' own, cell for cell.
    const int rows = static_cast<int>(WalkGrid.size());
    const int columns = WalkGrid.empty() ? 0 : static_cast<int>(WalkGrid.front().size());
    grid.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(columns), 1));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const sf::FloatRect farmer(cornerOf({row, col}), {kTile, kTile});
            for (const sf::FloatRect& solid : solids) {
                if (farmer.intersects(solid)) {
                    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = 0;
                    break;
                }
            }
        }
    }
}

bool Walker::isFree(GridCell cell) const
{
    return isWalkable(grid, cell);
}

GridCell Walker::freeCellNear(sf::Vector2f point) const
{
    const GridCell own {static_cast<int>(std::lround(point.y / kTile)), static_cast<int>(std::lround(point.x / kTile))};
    GridCell best = own;
    float bestDistance = -1.f;
    for (int dr = -2; dr <= 2; ++dr) {
        for (int dc = -2; dc <= 2; ++dc) {
            const GridCell cell {own.first + dr, own.second + dc};
            if (!isFree(cell))
                continue;
            const sf::Vector2f d = cornerOf(cell) - point;
            const float distance = d.x * d.x + d.y * d.y;
            if (bestDistance < 0.f || distance < bestDistance) {
                best = cell;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void Walker::plan(sf::Vector2f from, GridCell goal)
{
    const GridCell start = freeCellNear(from);
    PathNode node;
    node.row = start.first;
    node.col = start.second;
    path = findPath(grid, node, goal);
    plannedGoal = goal;
}

void Walker::walkTo(sf::Vector2f from, sf::Vector2f goal, Hands& hands)
{
    const sf::Vector2f moved = from - lastPosition;
    framesStuck = std::abs(moved.x) + std::abs(moved.y) < 0.1f ? framesStuck + 1 : 0;
    lastPosition = from;

    // Close by, and for a goal that only drifts (a wandering plant), the old path still leads
    // there: planning anew would start from the nearest corner, often a step back. Once the
    // straight way has run into a wall, the path is followed to its end.
    const sf::Vector2f away = goal - from;
    const bool close = std::abs(away.x) + std::abs(away.y) < kClose;
    const GridCell goalCell = freeCellNear(goal);
    const bool drifted = std::abs(goalCell.first - plannedGoal.first) > 1 || std::abs(goalCell.second - plannedGoal.second) > 1;
    if (framesStuck > kStuckFrames) {
        plan(from, goalCell);
        framesStuck = 0;
        detour = !path.empty();
        // With no way round, the other axis first may slip past the corner it caught on.
        sideways = !sideways;
    } else if (close && !detour) {
        path.clear();
    } else if (drifted) {
        plan(from, goalCell);
    }
    sf::Vector2f target = goal;
    while (!path.empty()) {
        const sf::Vector2f d = cornerOf(path.back()) - from;
        if (std::abs(d.x) > kNear || std::abs(d.y) > kNear) {
            target = cornerOf(path.back());
            break;
        }
        path.pop_back();
    }
    if (path.empty())
        detour = false;
    const sf::Vector2f d = target - from;
    const bool across = std::abs(d.x) > kNear;
    const bool down = std::abs(d.y) > kNear;
    if (across && (!down || !sideways))
        hands.walk(d.x > 0.f ? sf::Keyboard::D : sf::Keyboard::A);
    else if (down)
        hands.walk(d.y > 0.f ? sf::Keyboard::S : sf::Keyboard::W);
}

}
