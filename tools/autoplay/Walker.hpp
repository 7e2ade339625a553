#pragma once

#include "physics/PathSearch.hpp"

#include <SFML/System/Vector2.hpp>

#include <vector>

namespace loam::autoplay {

class Hands;

/// Walks the farmer with the walking keys along the game's own path search, over the level's
/// tiles his collision box fits in. Points are the top-left corner of his box: one standing on a
/// tile has it on the tile's corner, so walking from tile to tile never brushes a wall.
class Walker {
public:
    /// Reads the solid boxes of the level that is loaded now.
    Walker();

    /// Holds the key that brings a farmer whose box is at `from` closer to having it at `goal`.
    void walkTo(sf::Vector2f from, sf::Vector2f goal, Hands& hands);

    /// The free tile whose corner is nearest `point`, or the point's own tile if none is near.
    GridCell freeCellNear(sf::Vector2f point) const;

private:
    bool isFree(GridCell cell) const;
    void plan(sf::Vector2f from, GridCell goal);

    std::vector<std::vector<int>> grid;
    std::vector<GridCell> path; // the next waypoint is the last element
    GridCell plannedGoal {-1, -1};
    sf::Vector2f lastPosition;
    int framesStuck = 0;
    /// The straight way was blocked: follow the path even close to the goal.
    bool detour = false;
    /// Walk up or down before across.
    bool sideways = false;
};

}
