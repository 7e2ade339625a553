#pragma once

#include <SFML/System/Time.hpp>

namespace loam {

/// The one time source every game clock reads. By default it follows the
/// steady clock; tests, the benchmark and tools switch it to a manual clock
/// that only moves when advanced, so a whole game can run in simulated time.
class TimeSource {
public:
    static sf::Time now();

    /// Switches to the manual clock; it keeps the current reading, so clocks
    /// started before the switch carry on from where they were.
    static void useManual();
    static void useSteady();
    static bool isManual();

    /// Moves the manual clock forward; ignored while the steady clock is in use.
    static void advance(sf::Time step);

    /// Play time: the reading above less every span in which play was held,
    /// so clocks on it stand still while the game is paused.
    static sf::Time playNow();
    /// Stops play time; holding it again while held changes nothing.
    static void holdPlay();
    /// Lets play time run on from where it stopped.
    static void releasePlay();
    static bool isPlayHeld();
};

}
