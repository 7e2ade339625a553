#pragma once

#include <SFML/Window/WindowHandle.hpp>

namespace loam {

/// Reads, through the game's own DisplayConnection, what SFML 2.5 does not report: that the game
/// window lost its picture (exposed), whether it is mapped (not minimised), and the display's
/// refresh rate. Without X (or on another system) the window always reads as mapped, never as
/// exposed, and the rate as unreadable. The connection has one event queue, so one watch at a
/// time reads it.
class WindowWatch {
public:
    WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    /// Watches the window with this system handle from now on (0: none). A window not watched
    /// before counts as exposed, since its picture is not known to be there.
    void follow(sf::WindowHandle handle);

    /// Reads what X reported since the last call; true when the window was exposed or mapped
    /// meanwhile and needs its picture drawn again.
    bool takeExposed();

    /// False while the window is unmapped, as a minimised window is.
    bool isMapped() const { return mapped; }

    /// The refresh rate of the screen's current mode in Hz; 0 when it cannot be read.
    float refreshHz() const;

private:
    void* display = nullptr;
    sf::WindowHandle window = 0;
    bool mapped = true;
    bool exposed = false;
};

}
