#include "app/DrawGate.hpp"

namespace loam {

void DrawGate::noteEvent(const sf::Event& event)
{
    // The pointer is the system's own, not drawn by the game; its motion arrives far more often
    // than anything else and changes nothing on the screen.
    if (event.type != sf::Event::MouseMoved)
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
