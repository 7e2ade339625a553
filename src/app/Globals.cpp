/*
 * Defines the values that game objects and screens share, with both clocks counting play time.
 */
#include "app/Globals.hpp"

namespace loam {

bool toolBusy = false;
bool cowEating = false;
Clock cowClock(Clock::Counts::PlayTime);
Clock survivalClock(Clock::Counts::PlayTime);
std::optional<RecordedGame> finishedGame;

int wholeSecondsSurvived()
{
    return static_cast<int>(survivalClock.getElapsedTime().asSeconds());
}

}
