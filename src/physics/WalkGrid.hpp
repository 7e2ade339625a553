#pragma once

#include <utility>
#include <vector>

namespace loam {

using GridCell = std::pair<int, int>; // (row, column)

/// The level's walk grid: one row per map row, one cell per map column, 1 where a cow may
/// walk. Written by every map load (MapLoader), read by the cows' path search; empty before
/// the first load and after a map that failed to parse.
extern std::vector<std::vector<int>> WalkGrid;

/// True when the cell lies on the grid and holds exactly 1. A row shorter than another is
/// blocked beyond its own end.
bool isWalkable(const std::vector<std::vector<int>>& grid, GridCell cell);

}
