#include "app/Globals.hpp"

namespace loam {

bool toolBusy = false;
bool cowEating = false;
Clock cowClock;
Clock survivalClock;
std::vector<std::vector<int>> WalkGrid;

}
