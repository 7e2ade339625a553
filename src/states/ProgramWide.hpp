#pragma once

namespace loam {

/// Puts every program-wide value back as the program starts with it: toolBusy, cowEating,
/// cowClock, survivalClock, finishedGame, finishedMedals and the walk grid. The game sets each
/// where its rule begins (a game, a cow, the tool, a map); this is for what runs one game after
/// another in one process, as the tests do.
void resetProgramWide();

}
