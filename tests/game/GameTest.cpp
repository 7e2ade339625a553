/*
 * Drives Game through its static steps and through whole frames, and reads the outcome from the
 * singletons it works on, such as GameStateManager, InputManager and RenderManager. These outlive
 * a test, so the fixture resets them before and after each one, and its tests that loop over cases
 * reset again for each case. Small GameState classes count exits, inits or draws in place of real
 * screens. The tests of frame pacing and draw order switch TimeSource to the steady clock and put
 * it back to manual at their end. The last test runs the built program as a child process instead.
 */
#include "game/Game.hpp"
#include "app/ActionNames.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "states/EndState.hpp"
#include "states/LevelSelectState.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"
#include "support/CapturedFailures.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loam {
namespace {

// Counts its exits, so a test can tell a shutdown that leaves the state once from one that leaves
// it twice or not at all.
class CountingState : public GameState {
public:
    void init() override {}
    void exit() override { ++exits; }
    void update(float) override {}
    void draw() override {}
    int exits = 0;
};

// sf::Event holds its details in a union chosen by the type, so only the types that carry mouse
// data get any. Closed and LostFocus have no details; a type that does, such as Resized, would
// need a branch of its own here.
sf::Event makeEvent(sf::Event::EventType type)
{
    sf::Event event;
    event.type = type;
    if (type == sf::Event::MouseButtonPressed || type == sf::Event::MouseButtonReleased)
        event.mouseButton = {sf::Mouse::Left, 10, 10};
    if (type == sf::Event::MouseMoved)
        event.mouseMove = {10, 10};
    return event;
}

sf::Event makeKey(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event;
    event.type = type;
    // The four flags are the modifier keys, all up.
    event.key = {code, false, false, false, false};
    return event;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetGame(); }
    void TearDown() override
    {
        // The window belongs to a singleton and does not close by going out of scope at the end of
        // a test.
        RenderManager::getInstance().getWindow().close();
        test::resetGame();
    }
};

TEST_F(GameTest, OnlyCloseAndEscapeShutTheGameDown)
{
    struct Case {
        const char* name;
        sf::Event event;
        bool shutsDown;
    };
    const std::vector<Case> cases {
        {"close", makeEvent(sf::Event::Closed), true},
        {"Escape pressed", makeKey(sf::Event::KeyPressed, sf::Keyboard::Escape), true},
        {"Escape released", makeKey(sf::Event::KeyReleased, sf::Keyboard::Escape), true},
        {"other key", makeKey(sf::Event::KeyPressed, sf::Keyboard::Q), false},
        {"mouse button", makeEvent(sf::Event::MouseButtonPressed), false},
        {"mouse move", makeEvent(sf::Event::MouseMoved), false},
        {"focus lost", makeEvent(sf::Event::LostFocus), false},
    };
    for (const Case& c : cases) {
        // A close request or a closed window from the case before must not decide this one.
        test::resetGame();
        const sf::RenderWindow& window = test::openGameWindow();
        auto state = std::make_shared<CountingState>();
        GameStateManager::getInstance().registerState(StateName::Menu, state);
        GameStateManager::getInstance().setState(StateName::Menu);

        // For a case that shuts down, this one call must set the close request, exit the state
        // once and close the window; for the others it must do none of the three.
        Game::handleEvent(c.event);
        EXPECT_EQ(GameStateManager::getInstance().isCloseRequested(), c.shutsDown) << c.name;
        EXPECT_EQ(state->exits, c.shutsDown ? 1 : 0) << c.name;
        EXPECT_EQ(window.isOpen(), !c.shutsDown) << c.name;
    }
}

TEST_F(GameTest, EventsBecomeHeldInputWhetherBoundOrNot)
{
    test::openGameWindow();
    Game::bindActions();
    Game::handleEvent(makeKey(sf::Event::KeyPressed, sf::Keyboard::W));
    Game::handleEvent(makeEvent(sf::Event::MouseButtonPressed));
    Game::handleEvent(makeKey(sf::Event::KeyPressed, sf::Keyboard::Q));
    EXPECT_TRUE(InputManager::getInstance().isKeyDown(ActionName::Up, 1));
    EXPECT_TRUE(InputManager::getInstance().isMouseDown(ActionName::LeftClick));

    // Q was recorded although nothing was bound to it.
    InputManager::getInstance().bind("quit", sf::Keyboard::Q);
    // The press came before the binding, so this holds only if input is recorded by key and
    // matched to an action when asked.
    EXPECT_TRUE(InputManager::getInstance().isKeyDown("quit", 1));

    // A frame on, the button counts only while held.
    Game::updateState(1.f / 60.f);
    Game::handleEvent(makeEvent(sf::Event::MouseButtonReleased));
    EXPECT_FALSE(InputManager::getInstance().isMouseDown(ActionName::LeftClick));
}

TEST_F(GameTest, AnEarlierShutdownClosesTheWindowAtTheNextEvent)
{
    const sf::RenderWindow& window = test::openGameWindow();
    // shutdown() alone leaves the window open. handleEvent() then closes it on whatever event
    // comes next, here a mouse release that asks for nothing itself.
    GameStateManager::getInstance().shutdown();
    EXPECT_TRUE(window.isOpen());
    Game::handleEvent(makeEvent(sf::Event::MouseButtonReleased));
    EXPECT_FALSE(window.isOpen());
}

TEST_F(GameTest, InitOpensTheWindowBindsAndEntersTheMenuWithOrWithoutTheCursorImage)
{
    const std::string cursorReport
        = "../Engine/Assets/CatpawMouseScale.png: could not load the mouse cursor, so the system's arrow stands in\n";
    // Both rounds must succeed: a missing cursor image costs a report, not the start of the game.
    for (const bool cursorPresent : {true, false}) {
        test::resetGame();
        test::GameDir dir;
        if (cursorPresent)
            dir.addImage("CatpawMouseScale.png", 32, 32, sf::Color::Yellow);

        Game game;
        // The captures must stand before init() runs, or its reports would go past them.
        test::CaptureStream sfmlErrors(sf::err());
        test::CapturedFailures errors;
        test::CaptureStream out(std::cout);
        ASSERT_TRUE(game.init());

        const sf::RenderWindow& window = RenderManager::getInstance().getWindow();
        EXPECT_TRUE(window.isOpen());
        EXPECT_EQ(window.getSize(), sf::Vector2u(1920, 1080));
        EXPECT_EQ(InputManager::getInstance().getWindow(), &window);
        // Compares two truths: with the image the report must be absent (false == false), without
        // it present (true == true).
        EXPECT_EQ(errors.text().find(cursorReport) != std::string::npos, !cursorPresent) << errors.text();
        EXPECT_NE(GameStateManager::getInstance().getCurrentState(), nullptr);
        // Finding the menu's button shows that the state was really entered, not only registered.
        EXPECT_NE(GameObjectManager::getInstance().getGameObject("StartButton"), nullptr);

        Game::handleEvent(makeKey(sf::Event::KeyPressed, sf::Keyboard::Space));
        // The test never calls bindActions(), so Space answers here only if init() did the
        // binding.
        EXPECT_TRUE(InputManager::getInstance().isKeyDown(ActionName::Space, 1));

        // Leaves the current state while the temporary folder and the captures still exist; they
        // are destroyed at the end of this round.
        GameStateManager::getInstance().shutdown();
        RenderManager::getInstance().getWindow().close();
    }
}

// Stands in for the play state as the benchmark's timed one does, without a level to load.
class StandInPlayState : public PlayState {
public:
    // Replaces the real init(), so entering the play state loads nothing and leaves only a count.
    void init() override { ++inits; }
    void exit() override {}
    int inits = 0;
};

TEST_F(GameTest, RegisterStatesNamesTheScreensItMadeAndEntersNone)
{
    test::GameDir dir;
    test::openGameWindow();
    const auto standIn = std::make_shared<StandInPlayState>();
    const Game::States made = Game::registerStates(standIn);
    GameStateManager& states = GameStateManager::getInstance();
    // Registration must not enter a screen; the first setState() below does that.
    EXPECT_EQ(states.getCurrentState(), nullptr);
    EXPECT_EQ(made.play, standIn);

    // Pairs each name with the very object it must lead to. The menu stands at both ends, so it is
    // also entered a second time after the others and must still be the same object.
    const std::vector<std::pair<std::string, std::shared_ptr<GameState>>> screens {
        {StateName::Menu, made.menu}, {StateName::Play, standIn}, {StateName::End, made.end},
        {StateName::LevelSelect, made.levels}, {StateName::Menu, made.menu}};
    test::CaptureStream out(std::cout);
    test::CaptureStream sfmlErrors(sf::err());
    test::CapturedFailures noLevels;
    for (const auto& [name, state] : screens) {
        ASSERT_NE(state, nullptr) << name;
        states.setState(name);
        EXPECT_EQ(states.getCurrentState(), state) << name;
    }
    EXPECT_EQ(standIn->inits, 1);

    // Without a stand-in every call makes screens of its own.
    const Game::States again = Game::registerStates();
    // This call registers under the same names again, so the handles are compared with the first
    // set to show that nothing was reused.
    ASSERT_NE(again.play, nullptr);
    EXPECT_NE(again.play, standIn);
    EXPECT_NE(again.menu, made.menu);
    GameStateManager::getInstance().shutdown();
}

// A state that counts its draws; a still one says it never changes by itself.
class ScreenState : public GameState {
public:
    explicit ScreenState(bool still)
        : still(still)
    {
    }
    void init() override {}
    void exit() override {}
    void update(float) override {}
    void draw() override { ++draws; }
    // A paced loop may skip drawing when this is false; with pacing off the answer must make no
    // difference.
    bool hasChangedSinceDraw() const override { return !still; }
    bool still;
    int draws = 0;
};

TEST_F(GameTest, TheLoopDrawsAStillScreenOnlyWhenItChangesUnlessPacingIsOff)
{
    // The loop sleeps by the real clock.
    TimeSource::useSteady();
    // A still screen drawn every frame would show 20 draws; the events that
    // other tests' windows on the shared display send (focus, expose) each
    // earn a draw, and a slow build sees more of them, so the bound has room.
    const struct {
        bool still;
        bool paced;
        int fewestDraws;
        int mostDraws;
    } cases[] = {{true, true, 0, 10}, {false, true, 20, 20}, {true, false, 20, 20}};
    // Over 20 frames the still, paced screen may draw 0 to 10 times. The changing screen and the
    // unpaced one must draw exactly 20 times, once a frame.
    for (const auto& c : cases) {
        test::resetGame();
        // Chosen again because the reset comes in between and the pacing below needs real time.
        TimeSource::useSteady();
        test::openGameWindow();
        auto state = std::make_shared<ScreenState>(c.still);
        GameStateManager::getInstance().registerState(StateName::Menu, state);
        GameStateManager::getInstance().setState(StateName::Menu);
        Game game;
        game.setPaced(c.paced);
        // The first frames take the new window's own events.
        for (int frame = 0; frame < 10; ++frame)
            ASSERT_TRUE(game.runFrame());
        EXPECT_GE(state->draws, 1);
        // Starts the count afresh, so draws made in the ten warm-up frames do not use up the
        // bound.
        state->draws = 0;
        for (int frame = 0; frame < 20; ++frame)
            ASSERT_TRUE(game.runFrame());
        // Other windows on the same display may move the focus now and then.
        EXPECT_GE(state->draws, c.fewestDraws) << c.still << c.paced;
        EXPECT_LE(state->draws, c.mostDraws) << c.still << c.paced;
    }
    TimeSource::useManual();
}

// A still screen whose update places what it shows, as the sprites take their objects' positions.
class PlacedState : public GameState {
public:
    // Clears the flags on entry but keeps the two counts, which must add up over the whole test.
    void init() override { placed = shown = false; }
    void exit() override {}
    void update(float) override { placed = true; }
    void draw() override
    {
        (placed ? placedDraws : unplacedDraws) += 1;
        // From here on the state reports no change, so a paced loop owes it just this one draw.
        shown = true;
    }
    bool hasChangedSinceDraw() const override { return !shown; }
    bool placed = false;
    bool shown = false;
    int placedDraws = 0;
    // Grows when the state is drawn after init() but before its first update(), the order the test
    // forbids.
    int unplacedDraws = 0;
};

// Leaves for the placed screen in its first update, as the end screen leaves for the start screen.
class LeavingState : public ScreenState {
public:
    LeavingState()
        : ScreenState(false)
    {
    }
    // Swaps the current state in the middle of a frame: a loop that went straight on to draw would
    // show the new state before its first update.
    void update(float) override { GameStateManager::getInstance().setState(StateName::End); }
};

TEST_F(GameTest, AStateEnteredDuringAnUpdateIsDrawnOnlyOnceItsOwnUpdatePlacedIt)
{
    TimeSource::useSteady();
    for (const bool paced : {true, false}) {
        test::resetGame();
        TimeSource::useSteady();
        test::openGameWindow();
        auto leaving = std::make_shared<LeavingState>();
        auto placed = std::make_shared<PlacedState>();
        GameStateManager& states = GameStateManager::getInstance();
        states.registerState(StateName::Menu, leaving);
        states.registerState(StateName::End, placed);
        states.setState(StateName::Menu);
        Game game;
        game.setPaced(paced);
        // Nothing is drawn until the window is mapped, which a loaded machine may take a while to do.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Wanted order: the leaving state updates and End becomes current, that frame draws
        // neither, then End's update sets placed and its draw counts as placed. The deadline turns
        // a window that never shows into a failure instead of a hang.
        while (placed->placedDraws == 0 && std::chrono::steady_clock::now() < deadline)
            ASSERT_TRUE(game.runFrame());
        EXPECT_EQ(states.getCurrentState(), placed) << paced;
        EXPECT_EQ(placed->unplacedDraws, 0) << paced;
        EXPECT_GE(placed->placedDraws, 1) << paced;
        // It leaves in its first update, so a draw here would mean that a frame drew before it
        // updated.
        EXPECT_EQ(leaving->draws, 0) << paced;
    }
    TimeSource::useManual();
}

// Asks to quit in its update, as the start screen's Exit does when a key presses it.
class QuittingState : public ScreenState {
public:
    // Reported as still, so closing cannot depend on the screen having something new to draw.
    QuittingState()
        : ScreenState(true)
    {
    }
    void update(float) override { GameStateManager::getInstance().shutdown(); }
};

TEST_F(GameTest, AQuitAskedForInAnUpdateClosesTheWindowInThatFrameWithoutAnEvent)
{
    test::openGameWindow();
    GameStateManager::getInstance().registerState(StateName::Menu, std::make_shared<QuittingState>());
    GameStateManager::getInstance().setState(StateName::Menu);
    Game game;
    // No event is sent after the request, so runFrame() has to notice it after the update, close
    // the window and return false in the same call.
    EXPECT_FALSE(game.runFrame());
    EXPECT_FALSE(RenderManager::getInstance().getWindow().isOpen());
}

// Runs without the fixture and in a process of its own, so an abort would show as a wrong status
// and not take the test program down.
TEST(GameWithoutDisplayTest, ReportsOneLineAndFailsInsteadOfAborting)
{
    const std::string game = std::string(PEAFLARE_BIN_DIR) + "/peaflare";
    // Covers both ways to have no display: the variable is missing, or it names a display number
    // at which no server is expected.
    for (const char* environment : {"env -u DISPLAY", "env DISPLAY=:7391"}) {
        // The order of the redirections matters: standard error takes over the captured output
        // first, then standard output is discarded. Swapped, both would be discarded.
        const test::ProgramResult result = test::runProgram(std::string(environment) + " " + game + " 2>&1 >/dev/null");
        EXPECT_EQ(result.status, 1) << environment;
        // Compares the whole output, so a further line from a library would fail as well.
        EXPECT_EQ(result.output, "Game window: could not open it; is a display available?\n") << environment;
    }
}

}
}
