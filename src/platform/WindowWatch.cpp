/*
 * Tracks whether one window needs its picture drawn again and whether it is mapped, from the
 * events X delivers. follow picks the window and sets the starting state; takeExposed then drains
 * the event queue, updates both flags and clears the exposed one as it returns it. After follow
 * the mapped flag changes only when takeExposed runs, so that has to be called regularly. In
 * builds without X, nothing but a change of window raises the exposed flag.
 */
#include "platform/WindowWatch.hpp"

#if defined(__unix__) && !defined(__APPLE__)
#include "platform/DisplayConnection.hpp"
#include "platform/LoadedSymbol.hpp"

#include <X11/Xlib.h>
#define LOAM_WATCH_X11 1
#endif

namespace loam {

#if LOAM_WATCH_X11
namespace {

struct Xlib {
    decltype(XSelectInput)* selectInput = loadedSymbol<decltype(XSelectInput)>("XSelectInput");
    decltype(XPending)* pending = loadedSymbol<decltype(XPending)>("XPending");
    decltype(XNextEvent)* nextEvent = loadedSymbol<decltype(XNextEvent)>("XNextEvent");
    decltype(XGetWindowAttributes)* windowAttributes = loadedSymbol<decltype(XGetWindowAttributes)>("XGetWindowAttributes");
    decltype(XDefaultRootWindow)* rootWindow = loadedSymbol<decltype(XDefaultRootWindow)>("XDefaultRootWindow");

    bool complete() const
    {
        return selectInput && pending && nextEvent && windowAttributes && rootWindow;
    }
};

const Xlib& xlib()
{
    static const Xlib functions;
    return functions;
}

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

}

WindowWatch::WindowWatch()
{
    // The display is taken only when every function in Xlib was found, so the other methods need
    // to test just the display before they call one.
    if (xlib().complete())
        display = DisplayConnection::get();
}

void WindowWatch::follow(sf::WindowHandle handle)
{
    if (handle == window)
        return;
    window = handle;
    mapped = true;
    exposed = handle != 0;
    if (!display || !handle)
        return;
    // Several clients may select these events on one window; SFML keeps its own selection.
    xlib().selectInput(asDisplay(display), handle, ExposureMask | StructureNotifyMask);
    // Asked after the events are selected, so an unmapping in between still arrives as an event.
    // If the query fails, the window goes on counting as mapped.
    XWindowAttributes attributes;
    if (xlib().windowAttributes(asDisplay(display), handle, &attributes))
        mapped = attributes.map_state != IsUnmapped;
}

bool WindowWatch::takeExposed()
{
    if (display) {
        // XNextEvent blocks on an empty queue, so XPending is asked before each read.
        while (xlib().pending(asDisplay(display)) > 0) {
            XEvent event;
            xlib().nextEvent(asDisplay(display), &event);
            // Events of a window followed earlier may still be queued; they must not change the
            // flags of the present one.
            if (event.xany.window != window)
                continue;
            if (event.type == Expose || event.type == MapNotify)
                exposed = true;
            if (event.type == MapNotify || event.type == UnmapNotify)
                mapped = event.type == MapNotify;
        }
    }
    const bool wasExposed = exposed;
    exposed = false;
    return wasExposed;
}

float WindowWatch::refreshHz() const
{
    // XRandR's oldest interface, whose types need no header: the screen configuration is opaque.
    using GetScreenInfo = void*(Display*, Window);
    using ConfigCurrentRate = short(void*);
    using FreeScreenConfigInfo = void(void*);
    static const auto getScreenInfo = loadedSymbol<GetScreenInfo>("XRRGetScreenInfo");
    static const auto currentRate = loadedSymbol<ConfigCurrentRate>("XRRConfigCurrentRate");
    static const auto freeInfo = loadedSymbol<FreeScreenConfigInfo>("XRRFreeScreenConfigInfo");
    if (!display || !getScreenInfo || !currentRate || !freeInfo)
        return 0.f;
    void* const config = getScreenInfo(asDisplay(display), xlib().rootWindow(asDisplay(display)));
    if (!config)
        return 0.f;
    const short rate = currentRate(config);
    freeInfo(config);
    return rate > 0 ? static_cast<float>(rate) : 0.f;
}

#else

WindowWatch::WindowWatch() = default;

void WindowWatch::follow(sf::WindowHandle handle)
{
    exposed = handle != window && handle != 0;
    window = handle;
}

bool WindowWatch::takeExposed()
{
    const bool wasExposed = exposed;
    exposed = false;
    return wasExposed;
}

float WindowWatch::refreshHz() const
{
    return 0.f;
}

#endif

}
