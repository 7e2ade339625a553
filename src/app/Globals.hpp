#pragma once

#include "platform/Clock.hpp"

#include <vector>

namespace loam {

/// True while a tool animation of the player runs; written by ToolCmp, read by MoveCmp.
extern bool toolBusy;

/// Written by every cow in every frame (true while eating); read by the play state.
extern bool cowEating;

/// Shared by all cows: restarted by every cow's init and by every shoo.
extern Clock cowClock;

/// Restarted when a game starts; read by the end screen.
extern Clock survivalClock;

/// 60 rows of 60 cells, 1 where a cow may walk; rebuilt by every map load.
extern std::vector<std::vector<int>> WalkGrid;

}
