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
    static const auto flush = loadedSymbol<decltype(XFlush)>("XFlush");
    Display* const display = static_cast<Display*>(DisplayConnection::get());
    if (!handle || !display || !internAtom || !changeProperty || !flush)
        return;
    // Format 32 properties are passed as longs, whatever their width on the wire.
    const long pid = static_cast<long>(getpid());
    changeProperty(display, handle, internAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&pid), 1);
    // The connection stays open, so what was asked is sent now rather than with its next request.
    flush(display);
}

#else

void WindowIdentity::apply(sf::WindowHandle)
{
}

#endif

}
