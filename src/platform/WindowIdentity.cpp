#include "platform/WindowIdentity.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>
#define LOAM_IDENTITY_X11 1
#endif

namespace loam {

#if LOAM_IDENTITY_X11
namespace {

// libX11 comes with SFML's window module, so its functions are found among the loaded ones.
template <typename Function>
Function* loaded(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

}

void WindowIdentity::apply(sf::WindowHandle handle)
{
    static const auto openDisplay = loaded<decltype(XOpenDisplay)>("XOpenDisplay");
    static const auto closeDisplay = loaded<decltype(XCloseDisplay)>("XCloseDisplay");
    static const auto internAtom = loaded<decltype(XInternAtom)>("XInternAtom");
    static const auto changeProperty = loaded<decltype(XChangeProperty)>("XChangeProperty");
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
