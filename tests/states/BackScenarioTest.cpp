/*
 * Feeds key and pad presses to the game and checks which screen, page or button is showing after
 * them. The tests that loop over devices() put the keyboard and the pad through the same steps,
 * and each round first enters its screens afresh, so one device's ending is not the next one's
 * start. A tap gives its down and up together and then runs one frame, so its result can be read
 * as soon as the tap returns. The opening helpers assert inside void functions: a failure there
 * ends the helper, not the test that called it.
 */
#include "app/ActionNames.hpp"
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "platform/PadEvent.hpp"
#include "states/OptionsPanel.hpp"
#include "states/PauseMenu.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace loam {
namespace {

/// Backspace and the pad's B, each a step back through the screens; fed as the frame loop feeds
/// the window's keys and the pads' buttons.
class BackScenarioTest : public test::PlayScenarioFixture {
protected:
    struct Device {
        const char* name;
        std::function<void()> back;
    };
    static const std::vector<Device>& devices()
    {
        // Built on the first call and shared by the tests after it. The lambdas capture nothing,
        // which works because tapKey and tapPad are static; a lambda holding a fixture would
        // outlive it here.
        static const std::vector<Device> all {
            {"Backspace", [] { tapKey(sf::Keyboard::Backspace); }},
            {"the pad's B", [] { tapPad(PadButton::East); }},
        };
        return all;
    }

    static void tapKey(sf::Keyboard::Key key)
    {
        press(key);
        release(key);
        test::runFrames(1);
    }
    static void tapPad(PadButton button)
    {
        PadEvent down;
        down.kind = PadEvent::Kind::ButtonDown;
        down.button = button;
        // Copied from the down event so that both name the same button.
        PadEvent up = down;
        up.kind = PadEvent::Kind::ButtonUp;
        Game::handlePadEvents({down, up});
        test::runFrames(1);
    }
    /// The start screen with its options open, by the keys.
    void openMenuOptions()
    {
        enter(StateName::Menu);
        test::runFrames(1);
        // Each tap runs a frame, so the focus read here is already the moved one. The loop ends
        // only once the button is reached.
        while (menu->focusedButton() != MenuState::kOptionsButton)
            tapKey(sf::Keyboard::Down);
        tapKey(sf::Keyboard::Enter);
        ASSERT_TRUE(menu->options().isOpen());
    }
    /// A game paused with P, its pause menu showing.
    void pauseAGame()
    {
        enter(StateName::Menu);
        enter(StateName::Play);
        test::runFrames(2);
        tapKey(sf::Keyboard::P);
        ASSERT_TRUE(play->isPaused());
    }
};

TEST_F(BackScenarioTest, TheChoiceOfGardenGoesBackToTheStartScreen)
{
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        enter(StateName::Menu);
        enter(StateName::LevelSelect);
        test::runFrames(1);
        device.back();
        EXPECT_TRUE(current(menu));
        // The same press does not reach the start screen's buttons: nothing more happens there.
        test::runFrames(2);
        EXPECT_TRUE(current(menu));
        EXPECT_FALSE(menu->options().isOpen());
        // Opening the options and asking to close are the two effects looked for if the press were
        // to carry over.
        EXPECT_FALSE(GameStateManager::getInstance().isCloseRequested());
    }
}

TEST_F(BackScenarioTest, TheOptionsGoBackAPageAtATimeToTheScreenUnderThem)
{
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        openMenuOptions();
        const OptionsPanel& panel = menu->options();
        // The Controls row, chosen, turns to its page.
        while (panel.focused() != OptionsPanel::ControlsRow)
            tapKey(sf::Keyboard::Down);
        tapKey(sf::Keyboard::Enter);
        ASSERT_EQ(panel.page(), OptionsPanel::Page::Controls);

        device.back();
        EXPECT_TRUE(panel.isOpen());
        EXPECT_EQ(panel.page(), OptionsPanel::Page::Main);
        // Leaving the page puts the focus back on the row that opened it, not on the first row.
        EXPECT_EQ(panel.focused(), OptionsPanel::ControlsRow);
        device.back();
        EXPECT_FALSE(panel.isOpen());
        EXPECT_TRUE(current(menu));
        EXPECT_EQ(menu->focusedButton(), MenuState::kOptionsButton) << "the press that closed them pressed a button";
    }
}

TEST_F(BackScenarioTest, ThePauseMenuGoesBackToPlayAndItsOptionsBackToIt)
{
    for (const Device& device : devices()) {
        SCOPED_TRACE(device.name);
        pauseAGame();
        // One Down from the first button, so the options are the pause menu's second button.
        tapKey(sf::Keyboard::Down);
        tapKey(sf::Keyboard::Enter);
        ASSERT_TRUE(play->options().isOpen());
        device.back();
        EXPECT_FALSE(play->options().isOpen());
        EXPECT_TRUE(play->isPaused());
        device.back();
        EXPECT_FALSE(play->isPaused());
        EXPECT_TRUE(current(play));
    }
}

TEST_F(BackScenarioTest, ThePadsBOnResumeSwingsNoAxeUntilItIsPressedAgain)
{
    // B is the axe in play: the press that goes back to play is spent on that.
    pauseAGame();
    const auto player = object(kPlayerId);
    const auto cows = objectsOfType(ObjectType::Cow);
    ASSERT_TRUE(player && !cows.empty());
    const auto cow = cows.front();
    // Read before the cow is moved: a cow back at its home is how this test tells that the axe
    // struck.
    const sf::Vector2f home = cow->getComponent<CowAICmp>()->home;
    cow->setPosition(player->getPosition() + sf::Vector2f(4.f, 4.f));
    // If the new place happened to be the home, the comparisons below would tell nothing.
    ASSERT_NE(cow->getPosition(), home);

    // The two events are built apart instead of using tapPad, because B has to stay down across
    // the frames that follow the resume.
    PadEvent down;
    down.kind = PadEvent::Kind::ButtonDown;
    down.button = PadButton::East;
    PadEvent up = down;
    up.kind = PadEvent::Kind::ButtonUp;
    Game::handlePadEvents({down});
    test::runFrames(1);
    ASSERT_FALSE(play->isPaused());
    test::runFrames(10);
    EXPECT_NE(cow->getPosition(), home) << "the B that resumed swung the axe";
    // The release gets a frame of its own, so the next down is a new press and not the old one
    // going on.
    Game::handlePadEvents({up});
    test::runFrames(1);
    tapPad(PadButton::East);
    test::runFrames(1);
    EXPECT_EQ(cow->getPosition(), home) << "a press of B in play did not swing the axe";
}

TEST_F(BackScenarioTest, WhileTheControlsPageWaitsForAKeyBackspaceIsAKeyToGive)
{
    openMenuOptions();
    const OptionsPanel& panel = menu->options();
    while (panel.focused() != OptionsPanel::ControlsRow)
        tapKey(sf::Keyboard::Down);
    tapKey(sf::Keyboard::Enter);
    ASSERT_EQ(panel.page(), OptionsPanel::Page::Controls);
    const std::size_t petRow = 4;
    // Ties the row number to the action: the Controls page is taken to list its rows in the order
    // of Bindings::actions(), and a changed order stops the test here.
    ASSERT_EQ(Bindings::actions()[petRow], ActionName::Pet);
    while (panel.focused() != petRow)
        tapKey(sf::Keyboard::Down);
    tapKey(sf::Keyboard::Enter);
    ASSERT_TRUE(panel.isWaitingForKey());

    tapKey(sf::Keyboard::Backspace);
    EXPECT_FALSE(panel.isWaitingForKey());
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.page(), OptionsPanel::Page::Controls) << "the key given went back a page too";
    // The whole list is compared, so the key given has to be the action's only key, with no
    // earlier one left beside it.
    EXPECT_EQ(InputManager::getInstance().keysOf(ActionName::Pet), std::vector<int> {sf::Keyboard::Backspace});
    // Waiting no more, Backspace is Back again.
    tapKey(sf::Keyboard::Backspace);
    EXPECT_EQ(panel.page(), OptionsPanel::Page::Main);
}

TEST_F(BackScenarioTest, TheMenusComeRoundFromTheirLastButtonToTheFirstAndBack)
{
    struct Screen {
        const char* name;
        std::function<void()> open;
        std::function<std::size_t()> focused;
        /// Its buttons; 0 for the choice of garden, which counts its gardens as it opens.
        std::size_t count;
    };
    // These lambdas use the fixture and its states, so the list is local to the test, unlike the
    // one in devices().
    const std::vector<Screen> screens {
        {"start screen", [&] { enter(StateName::Menu); test::runFrames(1); }, [&] { return menu->focusedButton(); }, 3},
        {"choice of garden",
            [&] {
                enter(StateName::Menu);
                enter(StateName::LevelSelect);
                test::runFrames(1);
                // This screen may open with another button focused, so it is walked up to the
                // first, where each round has to start.
                while (levels->focusedButton() != 0)
                    tapKey(sf::Keyboard::Up);
            },
            [&] { return levels->focusedButton(); }, 0},
        {"options", [&] { openMenuOptions(); }, [&] { return menu->options().focused(); }, OptionsPanel::MainRows},
        {"pause menu", [&] { pauseAGame(); }, [&] { return play->pauseFocus(); }, 3},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.open();
        // Has to come after open(), since the garden count is known only then. The back button is
        // the last one: at index 3 it makes 4 buttons.
        const std::size_t count = screen.count ? screen.count : levels->backButton() + 1;
        ASSERT_EQ(screen.focused(), 0u);
        tapKey(sf::Keyboard::Up);
        EXPECT_EQ(screen.focused(), count - 1) << "Up on the first button";
        tapKey(sf::Keyboard::Down);
        EXPECT_EQ(screen.focused(), 0u) << "Down on the last button";
        // Taps of one frame come round too.
        for (std::size_t tap = 0; tap < count + 1; ++tap) {
            press(sf::Keyboard::Down);
            release(sf::Keyboard::Down);
        }
        test::runFrames(1);
        // With 3 buttons there are 4 taps before the frame, and the focus goes from 0 through 1, 2
        // and 0 to 1.
        EXPECT_EQ(screen.focused(), 1u);
    }
}

}
}
