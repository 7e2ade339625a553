/*
 * Holds the text last taken in an optional, so even an empty text counts as drawn.
 */
#include "states/DrawnSnapshot.hpp"

#include <utility>

namespace loam {

bool DrawnSnapshot::differs(const std::string& now) const
{
    return !drawn || *drawn != now;
}

void DrawnSnapshot::take(std::string now)
{
    drawn = std::move(now);
}

void DrawnSnapshot::forget()
{
    drawn.reset();
}

}
