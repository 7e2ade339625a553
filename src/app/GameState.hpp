#pragma once

#include <SFML/Window/Event.hpp>

namespace loam {

/// One screen of the game. The manager calls init() on entry and exit() on
/// leaving; the frame loop calls update() then draw() on the current state.
class GameState {
public:
    virtual ~GameState() = default;

    virtual void init() = 0;
    virtual void exit() = 0;
    virtual void update(float deltaTime) = 0;
    /// Clears, draws and presents one frame.
    virtual void draw() = 0;
    /// Sees every window event after the input manager has; for what must
    /// not miss a press that is released before the next frame.
    virtual void handleEvent(const sf::Event& /*event*/) {}
    /// Whether the picture may differ from the one this state presented last. A screen that moves
    /// by itself says yes; a still one only after something on it changed since its last draw (its
    /// entry counts as a change for every state).
    virtual bool hasChangedSinceDraw() const { return true; }
};

}
