#include "platform/DisplayConnection.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include "platform/LoadedSymbol.hpp"

#include <X11/Xlib.h>
#define LOAM_DISPLAY_X11 1
#endif

namespace loam {

#if LOAM_DISPLAY_X11

namespace {

// Held for the whole run: an X server whose last client leaves resets itself and drops the
// connections made meanwhile, so the game keeps one open until SFML has its own.
struct Connection {
    Connection()
    {
        static const auto openDisplay = loadedSymbol<decltype(XOpenDisplay)>("XOpenDisplay");
        // Without libX11's functions nothing can be asked, and SFML finds its display on its own.
        if (!openDisplay || !closeDisplay)
            return;
        display = openDisplay(nullptr);
        reachable = display != nullptr;
    }
    ~Connection()
    {
        if (display)
            closeDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    decltype(XCloseDisplay)* const closeDisplay = loadedSymbol<decltype(XCloseDisplay)>("XCloseDisplay");
    Display* display = nullptr;
    bool reachable = true;
};

const Connection& connection()
{
    static const Connection opened;
    return opened;
}

}

void* DisplayConnection::get()
{
    return connection().display;
}

bool DisplayConnection::isReachable()
{
    return connection().reachable;
}

#else

void* DisplayConnection::get()
{
    return nullptr;
}

bool DisplayConnection::isReachable()
{
    return true;
}

#endif

}
