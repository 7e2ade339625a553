#include "game/Game.hpp"

#include "app/ActionNames.hpp"
#include "app/AudioManager.hpp"
#include "app/Bindings.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "app/PlayerSettings.hpp"
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "platform/DisplayConnection.hpp"
#include "platform/GameFolder.hpp"
#include "platform/ReportFailure.hpp"
#include "scene/RenderManager.hpp"
#include "states/EndState.hpp"
#include "states/LevelChoice.hpp"
#include "states/LevelSelectState.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Sleep.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace loam {
namespace {

const std::string kCursorPath = GameFolder::asset("CatpawMouseScale.png");

/// An Escape press went to a screen waiting for a key: its repeats and its
/// release are the screen's too, so that letting go of it does not quit.
bool escapeTaken = false;

bool waitsForKey()
{
    const auto state = GameStateManager::getInstance().getCurrentState();
    return state && state->isWaitingForKey();
}

SettingsOverrides overridesOf(const Options& options)
{
    SettingsOverrides overrides;
    if (options.muted)
        overrides.muted = true;
    overrides.fullscreen = options.fullScreen;
    overrides.volume = options.volume;
    return overrides;
}

/// M and the pad's mute button alike: the player's setting, written and told as every change is.
void toggleMute()
{
    PlayerSettings::getInstance().change([](Settings& settings) { settings.muted = !settings.muted; });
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
    Bindings::defaults().applyTo(input);
    input.setHoldToPet(true);
    input.setHoldToRefill(true);
    // The menus' own keys, fixed like Escape, so a screen can always be left whatever the player rebound.
    const auto button = [](PadButton pressed) { return static_cast<int>(pressed); };
    input.setKeys(ActionName::MenuUp, {sf::Keyboard::Up, sf::Keyboard::W});
    input.setKeys(ActionName::MenuDown, {sf::Keyboard::Down, sf::Keyboard::S});
    // SFML gives the keypad's Enter the main Enter's code.
    input.setKeys(ActionName::Accept, {sf::Keyboard::Enter, sf::Keyboard::Space});
    input.setPadButtons(ActionName::MenuUp, {button(PadButton::DpadUp), InputNames::kStickUp});
    input.setPadButtons(ActionName::MenuDown, {button(PadButton::DpadDown), InputNames::kStickDown});
    input.setPadButtons(ActionName::Accept, {button(PadButton::South)});
    input.setKeys(ActionName::Back, {sf::Keyboard::Backspace});
    input.setPadButtons(ActionName::Back, {button(PadButton::East)});
    input.setKeys(ActionName::MenuLeft, {sf::Keyboard::Left, sf::Keyboard::A});
    input.setKeys(ActionName::MenuRight, {sf::Keyboard::Right, sf::Keyboard::D});
    input.setPadButtons(ActionName::MenuLeft, {button(PadButton::DpadLeft), InputNames::kStickLeft});
    input.setPadButtons(ActionName::MenuRight, {button(PadButton::DpadRight), InputNames::kStickRight});
    input.bind(ActionName::Res, sf::Keyboard::R);
    input.bind(ActionName::LeftClick, sf::Mouse::Left);
    input.bind(ActionName::DebugDraw, sf::Keyboard::Num0);
    input.bind(StateName::Menu, sf::Keyboard::Num1);
    input.bind(StateName::Play, sf::Keyboard::Enter);
    input.bind(StateName::End, sf::Keyboard::Num3);
    input.bind(ActionName::Escape, sf::Keyboard::Escape);
    input.bind(ActionName::Reload, sf::Keyboard::F5);
}

void Game::applyBindings(const Settings& settings)
{
    Bindings::read(settings.keys, settings.pad).applyTo(InputManager::getInstance());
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

    InputManager::getInstance().setWindow(RenderManager::getInstance().getWindow());
    // The defaults, which the player's settings then go over.
    bindActions();
    // Before anything that makes a sound, so its one line about the device
    // comes first and the player's volumes and mute hold from the first note.
    settings.setFollower([this](const Settings& inEffect) { screen.follow(inEffect); });
    settings.setOverrides(overridesOf(options));
    applyBindings(settings.get());
    // Without SDL the game still plays with keys and mouse; open() has said why.
    pads.open(options.configDir.empty() ? Gamepads::mappingFile()
                                        : std::filesystem::path(options.configDir) / "gamecontrollerdb.txt");

    sf::Image cursorPixels;
    if (cursorPixels.loadFromFile(GameFolder::resolve(kCursorPath))) {
        screen.setCursor(cursorPixels);
    } else {
        // Without the paw the game is still playable with the system's arrow.
        reportFailure(kCursorPath, "could not load the mouse cursor, so the system's arrow stands in");
    }

    LevelChoice::getInstance().chooseFile(options.level);
    // A player goes on where they left off, and a first game starts on the gentlest garden.
    if (options.level.empty()) {
        const RecordBook book = RecordStore().loadAll(settings.get().pace);
        LevelChoice::getInstance().chooseShipped(LevelChoice::lastPlayedShipped(book));
    }

    registerStates();
    GameStateManager::getInstance().setState(StateName::Menu);
    return true;
}

Game::States Game::registerStates(std::shared_ptr<PlayState> play)
{
    States made {std::make_shared<MenuState>(), play ? std::move(play) : std::make_shared<PlayState>(),
        std::make_shared<EndState>(), std::make_shared<LevelSelectState>()};
    GameStateManager& states = GameStateManager::getInstance();
    states.registerState(StateName::Menu, made.menu);
    states.registerState(StateName::Play, made.play);
    states.registerState(StateName::End, made.end);
    states.registerState(StateName::LevelSelect, made.levels);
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
    // A frame that took long (a level loading) moves a fade on by no more than a short one, so a
    // tune that starts with it still fades in.
    AudioManager::getInstance().update(std::min(deltaTime, 1.f / 20.f));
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
    screen.switchWhenTapsEnd();
    handlePadEvents(pads.poll());
}

void Game::handlePadEvents(const std::vector<PadEvent>& events)
{
    InputManager& input = InputManager::getInstance();
    for (const PadEvent& event : events)
        input.handlePad(event);
    if (input.wasPadPressed(ActionName::Mute) && !waitsForKey())
        toggleMute();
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
    // Asked before the screen sees the key that may end its wait.
    const bool waiting = waitsForKey();
    input.handleEvent(event);
    if (const auto state = states.getCurrentState())
        state->handleEvent(event);
    if (!waiting && input.isNewPress(event, ActionName::Reload) && LevelChoice::getInstance().isDesignerLevel())
        LevelChoice::getInstance().startPlay();
    const bool keyEvent = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
    if (keyEvent && event.key.code == sf::Keyboard::Escape) {
        const bool taken = escapeTaken || (event.type == sf::Event::KeyPressed && waiting);
        if (!taken)
            states.shutdown();
        escapeTaken = taken && event.type == sf::Event::KeyPressed;
    }
    if (!waiting && input.isNewPress(event, ActionName::Mute))
        toggleMute();
    if (states.isCloseRequested())
        window.close();
}

}
