/*
 * Holds the running draw-call totals and sets them all back to zero together.
 */
#include "scene/DrawStats.hpp"

namespace loam {

std::uint64_t DrawStats::drawCalls = 0;
std::uint64_t DrawStats::tileDrawCalls = 0;
std::uint64_t DrawStats::unblendedTileDrawCalls = 0;

void DrawStats::reset()
{
    drawCalls = 0;
    tileDrawCalls = 0;
    unblendedTileDrawCalls = 0;
}

}
