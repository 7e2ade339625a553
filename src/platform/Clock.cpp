/*
 * Measures time as the difference between two readings of the chosen TimeSource count.
 */
#include "platform/Clock.hpp"

#include "platform/TimeSource.hpp"

namespace loam {

Clock::Clock(Counts counts)
    : counts(counts)
    , startTime(now())
{
}

sf::Time Clock::now() const
{
    return counts == Counts::PlayTime ? TimeSource::playNow() : TimeSource::now();
}

sf::Time Clock::getElapsedTime() const
{
    return now() - startTime;
}

sf::Time Clock::restart()
{
    // One reading ends this lap and starts the next, so no time is lost between.
    const sf::Time reading = now();
    const sf::Time elapsed = reading - startTime;
    startTime = reading;
    return elapsed;
}

}
