/*
 * Checks isWalkable() against a small grid with rows of unequal length, for cells on it, off each
 * side of it, and for an empty grid.
 */
#include "physics/WalkGrid.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace loam {
namespace {

TEST(WalkGridTest, OnlyACellOnTheGridHoldingExactlyOneIsWalkable)
{
    // The middle row is one cell short, so {1, 2} is rejected only if the column is checked
    // against its own row.
    const std::vector<std::vector<int>> grid {
        {1, 0, 2},
        {1, -1},
        {1, 1, 1},
    };
    const struct {
        GridCell cell;
        bool walkable;
    } cases[] = {
        {{0, 0}, true},   {{2, 2}, true},   {{0, 1}, false},  {{0, 2}, false},
        {{1, 1}, false},  {{1, 2}, false},  {{-1, 0}, false}, {{3, 0}, false},
        {{0, -1}, false}, {{2, 3}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWalkable(grid, c.cell), c.walkable) << "row " << c.cell.first << ", column " << c.cell.second;
    EXPECT_FALSE(isWalkable({}, {0, 0}));
}

}
}
