#pragma once

#include <SFML/System/Time.hpp>

namespace loam {

/// A stopwatch with sf::Clock's interface that reads the shared TimeSource.
class Clock {
public:
    /// What a clock counts: all time, or play time only, which stands still
    /// while the game is paused (TimeSource::holdPlay).
    enum class Counts { AllTime, PlayTime };

    explicit Clock(Counts counts = Counts::AllTime);
    sf::Time getElapsedTime() const;
    sf::Time restart();

private:
    sf::Time now() const;

    Counts counts;
    sf::Time startTime;
};

}
