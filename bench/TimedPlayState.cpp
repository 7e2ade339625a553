/*
 * Runs the base init between two steady clock readings, which changes to the system time cannot
 * distort.
 */
#include "TimedPlayState.hpp"

#include <chrono>

namespace loam::bench {

void TimedPlayState::init()
{
    const auto start = std::chrono::steady_clock::now();
    PlayState::init();
    initMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}
