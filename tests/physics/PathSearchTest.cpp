/*
 * Checks the path search on small grids, where cells are given as row and column and only the
 * value 1 can be walked on. A found path is listed from the goal back to the start, and an empty
 * one means there is no way. One test uses the overload that searches the global WalkGrid.
 */
#include "physics/PathSearch.hpp"
#include "physics/WalkGrid.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace loam {
namespace {

using Grid = std::vector<std::vector<int>>;
using Path = std::vector<GridCell>;

// Makes a start node for a cell, with its other three fields at zero.
PathNode at(int row, int col)
{
    return PathNode {row, col, 0, 0, 0};
}

TEST(PathSearchTest, FindsPathsGoalFirstAndStartLast)
{
    const Grid corridor {{1, 1, 1, 1, 1}};
    const Grid wall {
        {1, 0, 1},
        {1, 0, 1},
        {1, 1, 1},
    };
    const Grid open {
        {1, 1},
        {1, 1},
    };
    // The start cell is blocked here, but the path still leaves from it: only cells that are
    // stepped onto need to be 1.
    const Grid blockedStart {{0, 1, 1}};
    const struct {
        const char* name;
        const Grid& grid;
        GridCell start;
        GridCell goal;
        // Both ends are included, so a start that is also the goal gives a path of one cell.
        Path expected;
    } cases[] = {
        {"straight", corridor, {0, 0}, {0, 4}, {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {"straight, backwards", corridor, {0, 3}, {0, 1}, {{0, 1}, {0, 2}, {0, 3}}},
        {"around a wall", wall, {0, 0}, {0, 2}, {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {"start equals goal", wall, {1, 2}, {1, 2}, {{1, 2}}},
        {"the start is not tested", blockedStart, {0, 0}, {0, 2}, {{0, 2}, {0, 1}, {0, 0}}},
        // Equal f: the neighbour visited first (column + 1, then row + 1, then
        // column - 1, then row - 1) is expanded first and leads the way.
        {"tie, right before down", open, {0, 0}, {1, 1}, {{1, 1}, {0, 1}, {0, 0}}},
        {"tie, left before up", open, {1, 1}, {0, 0}, {{0, 0}, {1, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findPath(c.grid, at(c.start.first, c.start.second), c.goal), c.expected);
    }
}

TEST(PathSearchTest, AnUnreachableGoalGivesNoPath)
{
    // The cell at 2, 2 is walkable but has blocked cells on all sides. Columns run from 0 to 3, so
    // the goal 0, 4 lies just outside.
    const Grid walledIn {
        {1, 1, 1, 1},
        {1, 0, 0, 0},
        {1, 0, 1, 0},
        {1, 0, 0, 0},
    };
    const Grid twos {{1, 2, 1}};
    const struct {
        const char* name;
        // A reference, so the named grids must outlive the table. The temporary empty grid lives
        // as long as the table, because it is bound in its braces.
        const Grid& grid;
        GridCell start;
        GridCell goal;
    } cases[] = {
        {"goal walled in", walledIn, {0, 0}, {2, 2}},
        {"goal on a blocked cell", walledIn, {0, 0}, {1, 1}},
        {"only exactly 1 is walkable", twos, {0, 0}, {0, 2}},
        {"goal off the grid", walledIn, {0, 0}, {0, 4}},
        {"start off the grid", walledIn, {7, -3}, {0, 0}},
        {"empty grid", Grid {}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(findPath(c.grid, at(c.start.first, c.start.second), c.goal).empty());
    }
}

TEST(PathSearchTest, SearchesTheWalkGridByDefault)
{
    // WalkGrid is global, so it is saved and put back. EXPECT_EQ lets the test go on after a
    // failure, so the restore still runs.
    const Grid saved = WalkGrid;
    WalkGrid = {
        {1, 1, 1},
        {0, 0, 1},
        {1, 1, 1},
    };
    EXPECT_EQ(findPath(at(0, 0), {2, 0}), (Path {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
    WalkGrid = saved;
}

}
}
