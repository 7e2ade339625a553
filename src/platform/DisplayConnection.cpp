#include "platform/DisplayConnection.hpp"

#include <algorithm>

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

sf::Vector2u DisplayConnection::screenSize()
{
    static const auto openDisplay = loadedSymbol<decltype(XOpenDisplay)>("XOpenDisplay");
    static const auto closeDisplay = loadedSymbol<decltype(XCloseDisplay)>("XCloseDisplay");
    static const auto defaultScreen = loadedSymbol<decltype(XDefaultScreen)>("XDefaultScreen");
    static const auto width = loadedSymbol<decltype(XDisplayWidth)>("XDisplayWidth");
    static const auto height = loadedSymbol<decltype(XDisplayHeight)>("XDisplayHeight");
    if (!openDisplay || !closeDisplay || !defaultScreen || !width || !height)
        return {};
    Display* const display = openDisplay(nullptr);
    if (!display)
        return {};
    const int screen = defaultScreen(display);
    const sf::Vector2u size(static_cast<unsigned>(std::max(0, width(display, screen))),
        static_cast<unsigned>(std::max(0, height(display, screen))));
    closeDisplay(display);
    return size;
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

sf::Vector2u DisplayConnection::screenSize()
{
    return {};
}

#endif

}
