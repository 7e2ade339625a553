#pragma once

#include "app/GameState.hpp"

#include <SFML/Window/Event.hpp>

#include <memory>

namespace loam {

/// Decides once a frame whether the current state is drawn. A screen that moves by itself is drawn
/// every frame; a still one (GameState::hasChangedSinceDraw) only when it changed: on entry, when it
/// says so, or when the window needs its picture again (a resize, an expose, the focus coming back).
/// Nothing is drawn while the window is hidden.
class DrawGate {
public:
    /// An event from the window. Only a resize and the focus coming back ask for a new picture; what
    /// input changes on a screen, its state reports through hasChangedSinceDraw.
    void noteEvent(const sf::Event& event);
    /// The window's picture was lost or resized: the next frame is drawn whatever the state.
    void noteExposed() { exposed = true; }
    void setHidden(bool isHidden) { hidden = isHidden; }
    /// Draws every frame regardless, still or not; for measuring what the gate saves.
    void setDrawEveryFrame(bool everyFrame) { drawEveryFrame = everyFrame; }

    bool shouldDraw(const std::shared_ptr<GameState>& state) const;
    /// Called after `state` has drawn and presented a frame.
    void drawn(const std::shared_ptr<GameState>& state);

private:
    std::weak_ptr<GameState> lastDrawn;
    bool exposed = true;
    bool hidden = false;
    bool drawEveryFrame = false;
};

}
