#pragma once

#include <SFML/Window/WindowHandle.hpp>

namespace loam {

/// Tells the desktop which process a window belongs to (`_NET_WM_PID`, beside the
/// WM_CLIENT_MACHINE that SFML sets), so that it can find the game and offer to end it when it
/// stops answering. SFML 2.5 sets it only under some window managers.
class WindowIdentity {
public:
    /// Sets the property on the window with this system handle; call it again for every window
    /// made anew. Without X (or on another system) it does nothing: the game plays the same.
    static void apply(sf::WindowHandle handle);
};

}
