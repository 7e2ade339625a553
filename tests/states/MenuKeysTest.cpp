/*
 * Sends key events to the start screen and checks where the focus goes and what Return or Space
 * presses. An event alone moves nothing that the tests look at: they tap first, then run an update
 * or a frame, and then read the focus, the current state or the close request. Most tests use the
 * menu of the running game, which SetUp enters; the last one drives a MenuButtons of its own, so
 * that it can say where the pointer is.
 */
#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "scene/DesignSpace.hpp"
#include "states/MenuButtons.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <SFML/Window/Mouse.hpp>
#include <gtest/gtest.h>

namespace loam {
namespace {

// The start screen on the shipped pictures, reached by keys alone.
class MenuKeysTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        test::runFrames(1);
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can rely on
        // the menu being current.
        ASSERT_TRUE(current(menu));
    }
    // Press and release are both sent before any update runs, so a tap must be remembered until
    // the next update although the key is already up again.
    static void tap(sf::Keyboard::Key key, bool alt = false)
    {
        sf::Event event {};
        event.key.code = key;
        event.key.alt = alt;
        event.type = sf::Event::KeyPressed;
        Game::handleEvent(event);
        event.type = sf::Event::KeyReleased;
        Game::handleEvent(event);
    }
    // Exit leaves a request in the state manager, and it stays there until the manager is reset.
    static bool closing() { return GameStateManager::getInstance().isCloseRequested(); }
};

TEST_F(MenuKeysTest, ReturnOnTheOpeningFocusOpensTheChoiceAndReturnAgainStartsAGame)
{
    EXPECT_EQ(menu->focusedButton(), MenuState::kPlayButton);
    tap(sf::Keyboard::Enter);
    // Opening a screen may take several frames, so the test runs until it is current, with 5 as
    // the limit.
    EXPECT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    tap(sf::Keyboard::Enter);
    EXPECT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_FALSE(closing());
}

TEST_F(MenuKeysTest, TheFocusMovesWithArrowsAndWSAndComesRoundAtTheEnds)
{
    struct Step {
        sf::Keyboard::Key key;
        std::size_t focused;
    };
    // The steps follow on from one another, starting at Play, so their order matters. Up from Play
    // comes round to Exit, and Down from Exit comes back to Play.
    const std::vector<Step> steps {
        {sf::Keyboard::Up, MenuState::kExitButton},
        {sf::Keyboard::Down, MenuState::kPlayButton},
        {sf::Keyboard::Down, MenuState::kOptionsButton},
        {sf::Keyboard::Down, MenuState::kExitButton},
        {sf::Keyboard::W, MenuState::kOptionsButton},
        {sf::Keyboard::W, MenuState::kPlayButton},
        {sf::Keyboard::S, MenuState::kOptionsButton},
    };
    for (const Step& step : steps) {
        const std::size_t before = menu->focusedButton();
        tap(step.key);
        Game::updateState(kFrame);
        EXPECT_EQ(menu->focusedButton(), step.focused) << step.key;
        // A moved focus is a change the still screen must draw.
        EXPECT_EQ(menu->hasChangedSinceDraw(), before != step.focused) << step.key;
        // Drawing clears the mark of a change; without it the next step would find the mark left
        // by this one.
        menu->draw();
    }
}

TEST_F(MenuKeysTest, EveryTapOfAFrameIsAStep)
{
    // Quick taps, as a player or xdotool gives them, may all come before one update.
    struct Case {
        std::vector<sf::Keyboard::Key> taps;
        std::size_t focused;
    };
    // Each tap counts in turn from Play: two Downs reach Exit, three come round to Play, and Down,
    // Up, Down ends one step on, at Options. S and Down add up like two taps of the same key.
    const std::vector<Case> cases {
        {{sf::Keyboard::Down, sf::Keyboard::Down}, MenuState::kExitButton},
        {{sf::Keyboard::Down, sf::Keyboard::Down, sf::Keyboard::Down}, MenuState::kPlayButton},
        {{sf::Keyboard::Up, sf::Keyboard::Up}, MenuState::kOptionsButton},
        {{sf::Keyboard::Down, sf::Keyboard::Up, sf::Keyboard::Down}, MenuState::kOptionsButton},
        {{sf::Keyboard::S, sf::Keyboard::Down}, MenuState::kExitButton},
    };
    for (const Case& c : cases) {
        // Every case starts from Play. Each Up gets an update of its own, and at most two are
        // needed, from Exit by way of Options.
        while (menu->focusedButton() != MenuState::kPlayButton) {
            tap(sf::Keyboard::Up);
            Game::updateState(kFrame);
        }
        for (const sf::Keyboard::Key key : c.taps)
            tap(key);
        Game::updateState(kFrame);
        EXPECT_EQ(menu->focusedButton(), c.focused) << c.taps.size() << " taps";
    }
}

// Return has to act on the focus as the taps before it left it. Handled ahead of them, it would
// press Play, and no close would be requested.
TEST_F(MenuKeysTest, DownDownAndReturnWithinOneFramePressExit)
{
    tap(sf::Keyboard::Down);
    tap(sf::Keyboard::Down);
    tap(sf::Keyboard::Enter);
    Game::updateState(kFrame);
    EXPECT_TRUE(closing()) << "Return pressed the button the taps before it reached";
}

TEST_F(MenuKeysTest, DownDownThenReturnOrSpaceQuits)
{
    for (const auto accept : {sf::Keyboard::Enter, sf::Keyboard::Space}) {
        // The first round ends with a close requested, which would fail the check before the
        // second key. After the reset the actions and states must be set up again before the menu
        // can be entered.
        GameStateManager::getInstance().reset();
        Game::bindActions();
        Game::registerStates();
        enter(StateName::Menu);
        test::runFrames(1);
        for (int press = 0; press < 2; ++press) {
            tap(sf::Keyboard::Down);
            test::runFrames(1);
        }
        EXPECT_FALSE(closing());
        tap(accept);
        test::runFrames(1);
        EXPECT_TRUE(closing()) << accept;
    }
}

TEST_F(MenuKeysTest, AltEnterSwitchesTheWindowWithoutPressingPlay)
{
    tap(sf::Keyboard::Enter, true);
    // Play has the opening focus, so a plain Return would leave the menu; several frames give a
    // wrong switch time to show.
    test::runFrames(3);
    EXPECT_TRUE(current(menu));
}

TEST_F(MenuKeysTest, PointingFocusesAButtonAndTheKeysStillMoveItAway)
{
    MenuButtons buttons;
    buttons.setButtons({{350.f, 400.f, 400.f, 200.f}, {350.f, 650.f, 400.f, 200.f}});
    // Inside the second button, which spans 350 to 750 across and 650 to 850 down.
    const sf::Vector2f onExit(500.f, 700.f);
    // The event carries no useful position. It says that the mouse moved, and where it is comes
    // from the argument of update.
    const auto moveMouse = [] {
        sf::Event event {};
        event.type = sf::Event::MouseMoved;
        Game::handleEvent(event);
    };
    const auto update = [&](std::optional<sf::Vector2f> pointer) {
        const auto pressed = buttons.update(pointer);
        Game::updateState(kFrame);
        return pressed;
    };
    // A pointer resting on Exit as the screen opens leaves the focus on the first button.
    EXPECT_EQ(update(onExit), std::nullopt);
    EXPECT_EQ(buttons.focused(), 0u) << "the resting pointer took the opening focus";
    moveMouse();
    EXPECT_EQ(update(onExit), std::nullopt);
    EXPECT_EQ(buttons.focused(), 1u) << "pointing at Exit";
    // The pointer rests on Exit; the key moves the focus and it stays moved.
    tap(sf::Keyboard::Up);
    update(onExit);
    EXPECT_EQ(buttons.focused(), 0u);
    update(onExit);
    EXPECT_EQ(buttons.focused(), 0u) << "the resting pointer took the focus back";
    // Moved off every button, or off the design space, it changes nothing.
    moveMouse();
    // Left of both buttons, which begin at 350.
    update(sf::Vector2f(100.f, 100.f));
    moveMouse();
    update(std::nullopt);
    EXPECT_EQ(buttons.focused(), 0u);
}

}
}
