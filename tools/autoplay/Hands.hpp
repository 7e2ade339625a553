#pragma once

#include <SFML/Window/Keyboard.hpp>

namespace loam::autoplay {

/// What a scripted player holds during one frame: the walking keys, space, the pet key and the
/// left mouse button. `apply` hands them to the game's input, as the event loop would.
class Hands {
public:
    void walk(sf::Keyboard::Key key) { walking = key; }
    void tapSpace() { space = true; }
    void holdPet(bool held) { pet = held; }
    void click() { button = true; }

    /// Sets the held flags for the next frame and forgets this frame's choices.
    void apply();

private:
    sf::Keyboard::Key walking = sf::Keyboard::Unknown;
    bool space = false;
    bool pet = false;
    bool button = false;
};

}
