#pragma once

#include <SFML/System/Vector2.hpp>

namespace loam {

/// The game's one connection of its own to the X display, opened on first use and held until the
/// program ends, for what SFML 2.5 neither reports nor sets: the window watch reads its events
/// through it and the window's identity sets its property through it. libX11 comes with SFML's
/// window module, so its functions are found among the loaded ones.
class DisplayConnection {
public:
    /// The connection (an X `Display*`), or null when no display could be reached or the system
    /// has no X.
    static void* get();

    /// False when the system has X and its display cannot be reached: SFML aborts the process
    /// when it cannot reach the X server, so the game asks first and reports the failure itself.
    /// Elsewhere always true.
    static bool isReachable();

    /// The default screen's size in pixels, asked through a connection of its own that is closed
    /// again, so that asking leaves nothing open (for a process that forks later); 0 x 0 where no
    /// display can be reached or the system has no X.
    static sf::Vector2u screenSize();
};

}
