#include "app/GameWindow.hpp"

#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/WindowIcon.hpp"
#include "platform/WindowIdentity.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/RenderManager.hpp"

#include <algorithm>

namespace loam {
namespace {

const char* const kTitle = "Peaflare";
/// How long a new size stands before the settings take it.
constexpr float kSettledSeconds = 0.5f;
/// How long after a switch key's last press the taps count as over. A switch makes a new
/// window, and a press that comes while it is being made reaches neither window.
constexpr float kTapsOverSeconds = 0.25f;

bool isSaneSize(sf::Vector2u size)
{
    const auto sane = [](unsigned side) { return side >= Settings::windowSideMin && side <= Settings::windowSideMax; };
    return sane(size.x) && sane(size.y);
}

}

sf::Vector2u GameWindow::windowedSize(sf::Vector2u desktop, sf::Vector2u wanted)
{
    if (desktop.x >= wanted.x && desktop.y >= wanted.y)
        return wanted;
    const unsigned steps = std::max(1u, std::min(desktop.x / 16, desktop.y / 9));
    return {16 * steps, 9 * steps};
}

bool GameWindow::isSwitchKey(const sf::Event::KeyEvent& key)
{
    return key.code == sf::Keyboard::F11 || (key.code == sf::Keyboard::Enter && key.alt);
}

bool GameWindow::open(bool fullScreenWanted)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    // A new window starts with the default view; the state's own view is
    // fitted to the new size below.
    const bool reopening = window.isOpen();
    const sf::View shown = window.getView();

    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (fullScreenWanted) {
        window.create(desktop, kTitle, sf::Style::Fullscreen);
    } else {
        const sf::Vector2u size
            = windowedSize({desktop.width, desktop.height}, PlayerSettings::getInstance().get().windowSize);
        window.create(sf::VideoMode(size.x, size.y, desktop.bitsPerPixel), kTitle, sf::Style::Default);
        madeAt = size;
        // Where a window manager places windows itself, this is only a hint.
        window.setPosition(
            sf::Vector2i(static_cast<int>(desktop.width - size.x) / 2, static_cast<int>(desktop.height - size.y) / 2));
    }
    fullScreen = fullScreenWanted;
    resizedTo.reset();
    // The old window's focus goes with it, and a full-screen window takes the keyboard: the
    // new window's focus events are the switch's.
    awaitingFocus = reopening;
    if (!window.isOpen())
        return false;

    WindowIcon::apply(window);
    WindowIdentity::apply(window.getSystemHandle());
    window.setVerticalSyncEnabled(true);
    if (cursor) {
        window.setMouseCursorVisible(true);
        window.setMouseCursor(*cursor);
    }
    if (reopening) {
        window.setView(DesignSpace::fittedView(shown, window.getSize()));
        // The old window's releases never arrive.
        InputManager::getInstance().releaseAll();
    }
    return true;
}

void GameWindow::setCursor(const sf::Image& pixels)
{
    // Built in place because an sf::Cursor cannot be copied, and kept as a member because it must
    // outlive its use by the window. If loading fails it is emptied again, so that open does not
    // apply it.
    cursor.emplace();
    if (!cursor->loadFromPixels(pixels.getPixelsPtr(), pixels.getSize(), sf::Vector2u(0, 0))) {
        cursor.reset();
        return;
    }
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setMouseCursorVisible(true);
    window.setMouseCursor(*cursor);
}

void GameWindow::handleEvent(const sf::Event& event)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    if (event.type == sf::Event::KeyPressed && isSwitchKey(event.key)) {
        ++switchPresses;
        sinceSwitchPress.restart();
    } else if (event.type == sf::Event::Resized) {
        window.setView(DesignSpace::fittedView(window.getView(), window.getSize()));
        const sf::Vector2u size = window.getSize();
        if (fullScreen || size == madeAt || !isSaneSize(size)) {
            resizedTo.reset();
        } else {
            resizedTo = size;
            sinceResize.restart();
        }
    }
}

void GameWindow::switchWhenTapsEnd()
{
    if (switchPresses == 0 || sinceSwitchPress.getElapsedTime().asSeconds() < kTapsOverSeconds)
        return;
    const bool switches = switchPresses % 2 == 1;
    switchPresses = 0;
    if (!switches || !RenderManager::getInstance().getWindow().isOpen())
        return;
    // A switch ends a resize, however soon after it comes: the window comes back at that size.
    keepSettledSize(true);
    if (open(!fullScreen))
        PlayerSettings::getInstance().change([this](Settings& settings) { settings.fullscreen = fullScreen; });
}

void GameWindow::follow(const Settings& settings)
{
    if (settings.fullscreen != fullScreen && RenderManager::getInstance().getWindow().isOpen())
        open(settings.fullscreen);
}

void GameWindow::keepSettledSize(bool closing)
{
    if (!resizedTo || (!closing && sinceResize.getElapsedTime().asSeconds() < kSettledSeconds))
        return;
    const sf::Vector2u size = *resizedTo;
    resizedTo.reset();
    PlayerSettings::getInstance().change([size](Settings& settings) { settings.windowSize = size; });
}

bool GameWindow::isOwnFocusChange(const sf::Event& event)
{
    if (!awaitingFocus)
        return false;
    // The first gain ends the wait: after a switch, the sequence lost, gained, lost answers true,
    // true, false.
    if (event.type == sf::Event::GainedFocus) {
        awaitingFocus = false;
        return true;
    }
    return event.type == sf::Event::LostFocus;
}

}
