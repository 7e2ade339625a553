#include "platform/Clock.hpp"

#include "platform/TimeSource.hpp"

namespace loam {

Clock::Clock()
    : startTime(TimeSource::now())
{
}

sf::Time Clock::getElapsedTime() const
{
    return TimeSource::now() - startTime;
}

sf::Time Clock::restart()
{
    const sf::Time now = TimeSource::now();
    const sf::Time elapsed = now - startTime;
    startTime = now;
    return elapsed;
}

}
