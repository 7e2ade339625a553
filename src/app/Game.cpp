#include "app/Game.hpp"

#include "app/AudioManager.hpp"
#include "app/Bindings.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "platform/GameFolder.hpp"
#include "platform/ReportFailure.hpp"
#include "scene/RenderManager.hpp"
#include "states/EndState.hpp"
#include "states/LevelChoice.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Sleep.hpp>

#include <memory>
#include <utility>

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#endif

namespace loam {
namespace {

const char* const kCursorPath = "../Engine/Assets/CatpawMouseScale.png";

// SFML aborts the process when it cannot reach the X server, so the game
// connects first and reports the failure itself. The connection is held until
// SFML has one of its own: an X server whose last client leaves resets itself
// and drops the connections made meanwhile. libX11 comes with SFML's window
// module, so its functions are found among the loaded ones.
using DisplayConnection = std::unique_ptr<void, void (*)(void*)>;

DisplayConnection connectToDisplay()
{
#if defined(__unix__) && !defined(__APPLE__)
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    static const auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    static const auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    if (openDisplay && closeDisplay)
        return DisplayConnection(openDisplay(nullptr), [](void* display) { closeDisplay(display); });
#endif
    static int unchecked;
    return DisplayConnection(&unchecked, [](void*) {});
}

}

Game::Game(Options options)
    : options(std::move(options))
{
}

void Game::bindActions()
{
    InputManager& input = InputManager::getInstance();
    Bindings::defaults().applyTo(input);
    input.setHoldToPet(true);
    input.setHoldToRefill(true);
    // The menus' own keys, fixed like Escape, so a screen can always be left whatever the player rebound.
    const auto button = [](PadButton pressed) { return static_cast<int>(pressed); };
    input.setKeys("menuup", {sf::Keyboard::Up, sf::Keyboard::W});
    input.setKeys("menudown", {sf::Keyboard::Down, sf::Keyboard::S});
    // SFML gives the keypad's Enter the main Enter's code.
    input.setKeys("accept", {sf::Keyboard::Enter, sf::Keyboard::Space});
    input.setPadButtons("menuup", {button(PadButton::DpadUp), InputNames::kStickUp});
    input.setPadButtons("menudown", {button(PadButton::DpadDown), InputNames::kStickDown});
    input.setPadButtons("accept", {button(PadButton::South)});
    input.bind("res", sf::Keyboard::R);
    input.bind("leftclick", sf::Mouse::Left);
    input.bind("debugdraw", sf::Keyboard::Num0);
    input.bind("MenuState", sf::Keyboard::Num1);
    input.bind("PlayState", sf::Keyboard::Enter);
    input.bind("EndState", sf::Keyboard::Num3);
    input.bind("Esc", sf::Keyboard::Escape);
    input.bind("reload", sf::Keyboard::F5);
}

bool Game::init()
{
    const auto windowFailure = [] { reportFailure("Game window", "could not open it; is a display available?"); };
    // Even the unopened window of the render manager needs the display.
    const DisplayConnection display = connectToDisplay();
    if (!display) {
        windowFailure();
        return false;
    }
    if (!screen.open(!options.windowed)) {
        windowFailure();
        return false;
    }
    pacer = FramePacer(watch.refreshHz());

    // Before anything that makes a sound, so its one line about the device
    // comes first and the player's volume holds from the first note.
    AudioManager& audio = AudioManager::getInstance();
    audio.setMuted(options.muted);
    audio.setVolume(options.volume);

    InputManager::getInstance().setWindow(RenderManager::getInstance().getWindow());
    bindActions();
    // Without SDL the game still plays with keys and mouse; open() has said why.
    pads.open(Gamepads::mappingFile());

    sf::Image cursorPixels;
    if (cursorPixels.loadFromFile(GameFolder::resolve(kCursorPath))) {
        screen.setCursor(cursorPixels);
    } else {
        // Without the paw the game is still playable with the system's arrow.
        reportFailure(kCursorPath, "could not load the mouse cursor, so the system's arrow stands in");
    }

    LevelChoice::getInstance().chooseFile(options.level);

    registerStates();
    GameStateManager::getInstance().setState("MenuState");
    return true;
}

Game::States Game::registerStates(std::shared_ptr<PlayState> play)
{
    States made {std::make_shared<MenuState>(), play ? std::move(play) : std::make_shared<PlayState>(),
        std::make_shared<EndState>()};
    GameStateManager& states = GameStateManager::getInstance();
    states.registerState("MenuState", made.menu);
    states.registerState("PlayState", made.play);
    states.registerState("EndState", made.end);
    return made;
}

int Game::run()
{
    if (!init())
        return 1;
    while (runFrame()) {
    }
    return 0;
}

bool Game::runFrame()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    const float deltaTime = frameClock.restart().asSeconds();
    processEvents();
    AudioManager::getInstance().watchDevice();
    // A switch of the window's mode makes a new window: its handle changes and it counts as exposed.
    watch.follow(window.isOpen() ? window.getSystemHandle() : 0);
    if (watch.takeExposed())
        gate.noteExposed();
    gate.setHidden(!watch.isMapped());
    const bool presented = stepGated(deltaTime);
    // A screen's own button may ask to quit during the update, with no event left to close the window on.
    if (GameStateManager::getInstance().isCloseRequested() && window.isOpen())
        window.close();
    if (!window.isOpen())
        return false;
    if (paced)
        sf::sleep(pacer.endFrame(presented));
    return true;
}

void Game::setPaced(bool isPaced)
{
    paced = isPaced;
    gate.setDrawEveryFrame(!isPaced);
}

std::shared_ptr<GameState> Game::updateState(float deltaTime)
{
    GameStateManager& states = GameStateManager::getInstance();
    const unsigned long entriesBefore = states.getEntryCount();
    if (const auto state = states.getCurrentState())
        state->update(deltaTime);
    // A tap has had its frame: from now on only a key still held counts.
    InputManager::getInstance().forgetPresses();
    // A state's init leaves things where its update places them (sprites take their objects'
    // positions there), and a still screen drawn now would keep that picture.
    if (states.getEntryCount() != entriesBefore)
        return nullptr;
    return states.getCurrentState();
}

void Game::step(float deltaTime)
{
    if (const auto state = updateState(deltaTime))
        state->draw();
}

bool Game::stepGated(float deltaTime)
{
    const auto state = updateState(deltaTime);
    if (!gate.shouldDraw(state))
        return false;
    state->draw();
    gate.drawn(state);
    return true;
}

void Game::processEvents()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    sf::Event event;
    while (window.pollEvent(event)) {
        gate.noteEvent(event);
        // A switch of the window's mode moves the focus too; that is not the player leaving.
        if (!screen.isOwnFocusChange(event))
            handleEvent(event);
        if (window.isOpen())
            screen.handleEvent(event);
    }
    handlePadEvents(pads.poll());
}

void Game::handlePadEvents(const std::vector<PadEvent>& events)
{
    InputManager& input = InputManager::getInstance();
    for (const PadEvent& event : events)
        input.handlePad(event);
    if (input.wasPadPressed("mute"))
        AudioManager::getInstance().toggleMute();
}

void Game::handleEvent(const sf::Event& event)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    GameStateManager& states = GameStateManager::getInstance();
    if (event.type == sf::Event::Closed) {
        states.shutdown();
        window.close();
    }
    InputManager& input = InputManager::getInstance();
    input.handleEvent(event);
    if (const auto state = states.getCurrentState())
        state->handleEvent(event);
    if (input.isNewPress(event, "reload") && LevelChoice::getInstance().isDesignerLevel())
        LevelChoice::getInstance().startPlay();
    const bool keyEvent = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
    if (keyEvent && event.key.code == sf::Keyboard::Escape)
        states.shutdown();
    if (input.isNewPress(event, "mute"))
        AudioManager::getInstance().toggleMute();
    if (states.isCloseRequested())
        window.close();
}

}
