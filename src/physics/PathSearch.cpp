/*
 * An A* search that takes the open cell with the lowest f, closes it and queues its walkable
 * neighbours, noting in cameFrom where each was reached from. Once the goal is taken, the path is
 * read back through those links.
 */
#include "physics/PathSearch.hpp"

#include <cstdlib>
#include <map>
#include <queue>
#include <set>

namespace loam {
namespace {

// priority_queue keeps its greatest element on top, so the reversed comparison brings the lowest f
// there.
struct GreaterF {
    bool operator()(const PathNode& a, const PathNode& b) const { return a.f > b.f; }
};

}

std::vector<GridCell> findPath(const PathNode& start, GridCell goal)
{
    return findPath(WalkGrid, start, goal);
}

std::vector<GridCell> findPath(const std::vector<std::vector<int>>& grid, const PathNode& start, GridCell goal)
{
    std::priority_queue<PathNode, std::vector<PathNode>, GreaterF> open;
    std::set<GridCell> closed;
    std::map<GridCell, int> best;
    std::map<GridCell, GridCell> cameFrom;

    const GridCell startCell {start.row, start.col};
    open.push(start);
    best[startCell] = 0;

    static const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

    while (!open.empty()) {
        const PathNode current = open.top();
        open.pop();
        const GridCell cell {current.row, current.col};

        if (cell == goal) {
            std::vector<GridCell> path;
            GridCell c = goal;
            // The start is closed before any neighbour is queued, so it never gets a link and ends
            // this walk. If start and goal are the same cell, the path is that one cell.
            for (auto link = cameFrom.find(c); link != cameFrom.end(); link = cameFrom.find(c)) {
                path.push_back(c);
                c = link->second;
            }
            path.push_back(startCell);
            return path;
        }

        closed.insert(cell);

        for (const auto& step : steps) {
            const int row = current.row + step[0];
            const int col = current.col + step[1];
            const GridCell next {row, col};
            if (!isWalkable(grid, next) || closed.count(next))
                continue;
            // From (2, 3) to goal (5, 1) h is 2 + 3 = 5. Without diagonals the real way is never
            // shorter, so the first path to reach the goal is a shortest one.
            const int h = std::abs(col - goal.second) + std::abs(row - goal.first);
            const int g = current.g + 1;
            const int f = g + h;
            const auto known = best.find(next);
            if (known != best.end() && f >= known->second)
                continue;
            open.push(PathNode {row, col, g, h, f});
            best[next] = f;
            cameFrom[next] = cell;
        }
    }
    return {};
}

}
