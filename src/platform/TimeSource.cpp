#include "platform/TimeSource.hpp"

#include <chrono>

namespace loam {
namespace {

struct SourceState {
    bool manual = false;
    sf::Time manualNow = sf::Time::Zero;
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

SourceState& state()
{
    static SourceState instance;
    return instance;
}

sf::Time steadyNow()
{
    const auto elapsed = std::chrono::steady_clock::now() - state().origin;
    return sf::microseconds(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}

sf::Time TimeSource::now()
{
    return state().manual ? state().manualNow : steadyNow();
}

void TimeSource::useManual()
{
    if (!state().manual) {
        state().manualNow = steadyNow();
        state().manual = true;
    }
}

void TimeSource::useSteady()
{
    if (state().manual) {
        // Keep readings monotonic: the steady clock resumes at the manual reading.
        state().origin = std::chrono::steady_clock::now()
            - std::chrono::microseconds(state().manualNow.asMicroseconds());
        state().manual = false;
    }
}

bool TimeSource::isManual()
{
    return state().manual;
}

void TimeSource::advance(sf::Time step)
{
    if (state().manual && step > sf::Time::Zero)
        state().manualNow += step;
}

}
