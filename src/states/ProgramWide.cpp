/*
 * Assigns globals only, so a PlayState's own members keep their values; both clocks are restarted,
 * not stopped.
 */
#include "states/ProgramWide.hpp"

#include "gameplay/CowAICmp.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/WalkGrid.hpp"
#include "states/PlayState.hpp"

namespace loam {

void resetProgramWide()
{
    toolBusy = false;
    cowEating = false;
    cowClock.restart();
    survivalClock.restart();
    finishedGame.reset();
    finishedMedals.reset();
    WalkGrid.clear();
}

}
