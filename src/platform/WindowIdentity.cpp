#include "platform/WindowIdentity.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include "platform/DisplayConnection.hpp"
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
    static const auto internAtom = loadedSymbol<decltype(XInternAtom)>("XInternAtom");
    static const auto changeProperty = loadedSymbol<decltype(XChangeProperty)>("XChangeProperty");
    static const auto sync = loadedSymbol<decltype(XSync)>("XSync");
    Display* const display = static_cast<Display*>(DisplayConnection::get());
    if (!handle || !display || !internAtom || !changeProperty || !sync)
        return;
    // Format 32 properties are passed as longs, whatever their width on the wire.
    const long pid = static_cast<long>(getpid());
    changeProperty(display, handle, internAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    // Waits until the display has done it: it need not take two connections' requests in the
    // order they were sent, and SFML's may destroy this window next. The events read meanwhile
    // stay queued for the watch.
    sync(display, False);
}

#else

void WindowIdentity::apply(sf::WindowHandle)
{
}

#endif

}
