/*
 * Serves readings of one switchable clock and derives play time from them by subtracting the spans
 * in which play was held. All functions work on a single static state, so a switch or a hold
 * affects every reader at once. Holds are measured with now(), so they count manual time while the
 * manual clock runs.
 */
#include "platform/TimeSource.hpp"

#include <chrono>
#include <optional>

namespace loam {
namespace {

struct SourceState {
    bool manual = false;
    sf::Time manualNow = sf::Time::Zero;
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    /// Play time held before the current hold.
    sf::Time heldBefore = sf::Time::Zero;
    std::optional<sf::Time> heldSince;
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
    // A repeated call must not enter here, or it would overwrite the advanced manual reading with
    // the steady one.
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

sf::Time TimeSource::playNow()
{
    const sf::Time end = state().heldSince ? *state().heldSince : now();
    return end - state().heldBefore;
}

void TimeSource::holdPlay()
{
    if (!state().heldSince)
        state().heldSince = now();
}

void TimeSource::releasePlay()
{
    if (state().heldSince) {
        // Held at 10 s and released at 14 s, heldBefore grows by 4 s, so at 15 s playNow() gives
        // 11 s.
        state().heldBefore += now() - *state().heldSince;
        state().heldSince.reset();
    }
}

bool TimeSource::isPlayHeld()
{
    return state().heldSince.has_value();
}

}
