#include "app/DrawGate.hpp"

namespace loam {

void DrawGate::noteEvent(const sf::Event& event)
{
    // Input redraws nothing by itself: a state that a press changes says so, and a held key's
    // repeats or a key that does nothing on the screen must not cost a frame each. What the window
    // does to the picture does.
    if (event.type == sf::Event::Resized || event.type == sf::Event::GainedFocus)
        exposed = true;
}

bool DrawGate::shouldDraw(const std::shared_ptr<GameState>& state) const
{
    if (!state)
        return false;
    if (drawEveryFrame)
        return true;
    if (hidden)
        return false;
    return exposed || lastDrawn.lock() != state || state->hasChangedSinceDraw();
}

void DrawGate::drawn(const std::shared_ptr<GameState>& state)
{
    lastDrawn = state;
    exposed = false;
}

}
