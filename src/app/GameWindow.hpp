#pragma once

#include "app/Settings.hpp"
#include "platform/Clock.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Cursor.hpp>
#include <SFML/Window/Event.hpp>

#include <optional>

namespace loam {

/// The mode of the render manager's one window (reached only once needed:
/// even an unopened window needs the display): full screen at the desktop's
/// own mode (the monitor's mode is never switched) or a resizable window.
/// Switching recreates the same sf::RenderWindow object, so the input
/// manager's handle stays valid and textures survive; the icon, the cursor,
/// vertical sync and the current view are applied again. The mode the player
/// switches to and the size they give the window are kept in the player's
/// settings.
class GameWindow {
public:
    /// The size a window opens at: `wanted` (the settings' size, 1280 x 720
    /// unless the player gave the window another), or the largest 16:9 size
    /// that fits a smaller desktop.
    static sf::Vector2u windowedSize(sf::Vector2u desktop, sf::Vector2u wanted = Settings().windowSize);
    /// True for the keys that switch modes: F11, and Enter with Alt held.
    static bool isSwitchKey(const sf::Event::KeyEvent& key);

    /// Opens the window, or reopens it in the other mode keeping the view's
    /// area; false when it is not open afterwards.
    bool open(bool fullScreen);
    bool isFullScreen() const { return fullScreen; }
    /// The mouse cursor from these pixels, hot spot top-left; kept for every reopening.
    void setCursor(const sf::Image& pixels);

    /// A switch key pressed is counted for switchWhenTapsEnd; a resize fits the
    /// view's area into the new size. Every other event is left alone.
    void handleEvent(const sf::Event& event);
    /// Called every frame once its events are drained. When a moment has
    /// passed since the last switch press, an odd number of presses switches
    /// modes, once, and keeps the new one in the settings, and an even number
    /// leaves the mode as it is. A switch makes a new window, and the presses
    /// still waiting for the old one or coming while the new one is made would
    /// be lost, so quick taps are all counted first and answered together.
    void switchWhenTapsEnd();
    /// Switches to the mode `settings` ask for, when the window is open in the other.
    void follow(const Settings& settings);
    /// Called every frame: keeps the size the player gave the window in the
    /// settings once it has stood for a moment, since dragging an edge
    /// resizes it many times; at once when `closing`.
    void keepSettledSize(bool closing);
    /// Whether `event` is a focus change that a switch of ours made rather than the player: after
    /// a switch, the new window's focus losses and gains up to and including its first gain. To be
    /// asked of every event, in order; such events are for nobody else.
    bool isOwnFocusChange(const sf::Event& event);

private:
    bool fullScreen = true;
    /// A switch recreated the window, and the new one has not gained the focus yet.
    bool awaitingFocus = false;
    /// Switch presses not answered yet, and the time since the last of them.
    unsigned switchPresses = 0;
    Clock sinceSwitchPress;
    /// A size the player gave the window that the settings do not hold yet.
    std::optional<sf::Vector2u> resizedTo;
    /// The size the window was made at; a resize to it is the window manager's answer, not the player's.
    sf::Vector2u madeAt;
    Clock sinceResize;
    /// Made once the window is open: on X11 an sf::Cursor connects to the
    /// display as it is constructed, and SFML aborts when there is none.
    std::optional<sf::Cursor> cursor;
};

}
