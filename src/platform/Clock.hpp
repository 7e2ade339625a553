#pragma once

#include <SFML/System/Time.hpp>

namespace loam {

/// A stopwatch with sf::Clock's interface that reads the shared TimeSource.
class Clock {
public:
    Clock();
    sf::Time getElapsedTime() const;
    sf::Time restart();

private:
    sf::Time startTime;
};

}
