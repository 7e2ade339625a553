#pragma once

#include "physics/WalkGrid.hpp"

#include <vector>

namespace loam {

/// One entry of the path search: a grid cell with its step count g,
/// its estimate h to the goal and f = g + h.
struct PathNode {
    int row = 0;
    int col = 0;
    int g = 0;
    int h = 0;
    int f = 0;
};

/// A* over the 4-neighbourhood of WalkGrid, through the cells isWalkable lets a cow onto.
/// Returns the cells goal first and start last, or nothing when the goal cannot
/// be reached. The start cell itself is not tested for walkability.
std::vector<GridCell> findPath(const PathNode& start, GridCell goal);

/// The same search over any grid (the level checker uses it on grids of its own).
std::vector<GridCell> findPath(const std::vector<std::vector<int>>& grid, const PathNode& start, GridCell goal);

}
