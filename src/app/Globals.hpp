#pragma once

#include "app/RecordStore.hpp"
#include "platform/Clock.hpp"

#include <optional>

namespace loam {

/// True while a tool animation of the player runs; written by ToolCmp, read by MoveCmp.
extern bool toolBusy;

/// Written by every cow in every frame (true while eating); read by the play state.
extern bool cowEating;

/// Shared by all cows: restarted by every cow's init and by every shoo.
extern Clock cowClock;

/// Restarted when a game starts; read by the end screen. It counts play
/// time, so the time a game stood paused is not counted.
extern Clock survivalClock;

/// The whole seconds on survivalClock, the fraction dropped.
int wholeSecondsSurvived();

/// Set by the play state when a game ends and is recorded; none before, or
/// when the end screen is entered without a game. Read by the end screen.
extern std::optional<RecordedGame> finishedGame;

}
