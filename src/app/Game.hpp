#pragma once

#include "platform/Clock.hpp"

#include <SFML/Window/Cursor.hpp>

namespace loam {

/// Opens the window, prepares input and the states, and runs the frame loop.
class Game {
public:
    /// Returns the process exit status: 0 after a normal quit, 1 when no
    /// window could be opened.
    int run();

    /// One-time set-up; false when the window could not be created.
    bool init();
    /// Drains the window's events into the input state; honours close requests.
    void processEvents();

    /// One frame of the current state: its update, then the draw of whichever
    /// state is current afterwards (so a switch is drawn in the same frame).
    static void step(float deltaTime);

    /// The action bindings every game starts with.
    static void bindActions();

private:
    Clock frameClock;
    sf::Cursor cursor;
};

}
