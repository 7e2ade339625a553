#include "game/Game.hpp"

#include "app/AudioManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "platform/DisplayConnection.hpp"
#include "app/PlayerSettings.hpp"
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

namespace loam {
namespace {

const char* const kCursorPath = "../Engine/Assets/CatpawMouseScale.png";

SettingsOverrides overridesOf(const Options& options)
{
    SettingsOverrides overrides;
    if (options.muted)
        overrides.muted = true;
    overrides.fullscreen = options.fullScreen;
    overrides.volume = options.volume;
    overrides.level = options.level;
    return overrides;
}

}

Game::Game(Options options)
    : options(std::move(options))
{
}

Game::~Game()
{
    PlayerSettings::getInstance().setFollower(nullptr);
}

void Game::bindActions()
{
    InputManager& input = InputManager::getInstance();
    input.bind("up", sf::Keyboard::W);
    input.bind("down", sf::Keyboard::S);
    input.bind("left", sf::Keyboard::A);
    input.bind("right", sf::Keyboard::D);
    // Letter keys follow the keyboard's layout; the arrows sit in one place on every layout.
    input.bindAlternative("up", sf::Keyboard::Up);
    input.bindAlternative("down", sf::Keyboard::Down);
    input.bindAlternative("left", sf::Keyboard::Left);
    input.bindAlternative("right", sf::Keyboard::Right);
    input.bind("pet", sf::Keyboard::E);
    input.bind("res", sf::Keyboard::R);
    input.bind("leftclick", sf::Mouse::Left);
    input.bind("debugdraw", sf::Keyboard::Num0);
    input.bind("space", sf::Keyboard::Space);
    input.bind("MenuState", sf::Keyboard::Num1);
    input.bind("PlayState", sf::Keyboard::Enter);
    input.bind("EndState", sf::Keyboard::Num3);
    input.bind("Esc", sf::Keyboard::Escape);
    input.bind("pause", sf::Keyboard::P);
    input.bind("reload", sf::Keyboard::F5);
    input.bind("mute", sf::Keyboard::M);
}

bool Game::init()
{
    const auto windowFailure = [] { reportFailure("Game window", "could not open it; is a display available?"); };
    // Even the unopened window of the render manager needs the display.
    if (!DisplayConnection::isReachable()) {
        windowFailure();
        return false;
    }
    PlayerSettings& settings = PlayerSettings::getInstance();
    if (!screen.open(options.fullScreen.value_or(settings.get().fullscreen))) {
        windowFailure();
        return false;
    }
    pacer = FramePacer(watch.refreshHz());

    // Before anything that makes a sound, so its one line about the device
    // comes first and the player's volumes and mute hold from the first note.
    AudioManager::getInstance().setVolume(options.volume.value_or(100));
    settings.setFollower([this](const Settings& inEffect) { screen.follow(inEffect); });
    settings.setOverrides(overridesOf(options));

    InputManager::getInstance().setWindow(RenderManager::getInstance().getWindow());
    bindActions();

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
    screen.keepSettledSize(!window.isOpen());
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
        PlayerSettings::getInstance().change([](Settings& settings) { settings.muted = !settings.muted; });
    if (states.isCloseRequested())
        window.close();
}

}
