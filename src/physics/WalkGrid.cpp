/*
 * Holds the shared walk grid and the bounds-checked test for a walkable cell.
 */
#include "physics/WalkGrid.hpp"

namespace loam {

std::vector<std::vector<int>> WalkGrid;

bool isWalkable(const std::vector<std::vector<int>>& grid, GridCell cell)
{
    const auto [row, column] = cell;
    // Negatives are refused before the cast, which would turn them into huge indexes.
    if (row < 0 || static_cast<std::size_t>(row) >= grid.size())
        return false;
    const std::vector<int>& cells = grid[static_cast<std::size_t>(row)];
    return column >= 0 && static_cast<std::size_t>(column) < cells.size()
        && cells[static_cast<std::size_t>(column)] == 1;
}

}
