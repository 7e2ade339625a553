#include "platform/WindowIdentity.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include "platform/LoadedSymbol.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>
#define LOAM_IDENTITY_X11 1
#endif

namespace loam {

#if LOAM_IDENTITY_X11

void WindowIdentity::apply(sf::WindowHandle handle)
{
    static const auto openDisplay = loadedSymbol<decltype(XOpenDisplay)>("XOpenDisplay");
    static const auto closeDisplay = loadedSymbol<decltype(XCloseDisplay)>("XCloseDisplay");
    static const auto internAtom = loadedSymbol<decltype(XInternAtom)>("XInternAtom");
    static const auto changeProperty = loadedSymbol<decltype(XChangeProperty)>("XChangeProperty");
    if (!handle || !openDisplay || !closeDisplay || !internAtom || !changeProperty)
        return;
    // A connection of its own: the property stays on the window after the connection that set it
    // has gone, and closing it sends what was asked.
    Display* const display = openDisplay(nullptr);
    if (!display)
        return;
    // Format 32 properties are passed as longs, whatever their width on the wire.
    const long pid = static_cast<long>(getpid());
    changeProperty(display, handle, internAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    closeDisplay(display);
}

#else

void WindowIdentity::apply(sf::WindowHandle)
{
}

#endif

}
