#include "app/StateNames.hpp"
#include "platform/PadEvent.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/OptionsPanel.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace loam {
namespace {

TEST(DrawnSnapshotTest, DiffersFromWhatWasLastTakenAndBeforeAnyTake)
{
    struct Case {
        const char* what;
        std::vector<std::string> taken;
        bool forgotten;
        std::string now;
        bool differs;
    };
    const std::vector<Case> cases {
        {"nothing drawn yet", {}, false, "", true},
        {"the same", {"0 keys\n"}, false, "0 keys\n", false},
        {"an empty screen drawn", {""}, false, "", false},
        {"one part changed", {"0 keys\n"}, false, "1 keys\n", true},
        {"the last take counts", {"0 keys\n", "1 keys\n"}, false, "1 keys\n", false},
        {"forgotten, as on entry", {"0 keys\n"}, true, "0 keys\n", true},
    };
    for (const Case& test : cases) {
        DrawnSnapshot drawn;
        for (const std::string& taken : test.taken)
            drawn.take(taken);
        if (test.forgotten)
            drawn.forget();
        EXPECT_EQ(drawn.differs(test.now), test.differs) << test.what;
    }
}

// The real still screens on the shipped assets: each change the player can make on them is drawn
// once, and a screen left alone after that is not drawn again.
class StillScreensTest : public test::PlayScenarioFixture {
protected:
    struct Step {
        const char* what;
        std::function<void()> act;
    };

    static void tap(sf::Keyboard::Key key)
    {
        press(key);
        release(key);
    }
    static void taps(sf::Keyboard::Key key, std::size_t count)
    {
        for (std::size_t tapped = 0; tapped < count; ++tapped)
            tap(key);
    }
    /// A pad's button that no menu answers: the pad is in use from then on.
    static void padTap()
    {
        PadEvent down;
        down.button = PadButton::North;
        PadEvent up = down;
        up.kind = PadEvent::Kind::ButtonUp;
        Game::handlePadEvents({down, up});
    }

    static void expectEachDrawnOnce(GameState& screen, const std::vector<Step>& steps)
    {
        screen.draw();
        for (const Step& step : steps) {
            step.act();
            Game::updateState(kFrame);
            EXPECT_TRUE(screen.hasChangedSinceDraw()) << step.what;
            screen.draw();
            Game::updateState(kFrame);
            EXPECT_FALSE(screen.hasChangedSinceDraw()) << step.what << ", once drawn";
        }
    }

    /// The start screen's and the pause menu's buttons alike: Options second, the options opened
    /// and left by their Back; then a pad's button and a key, which name their own buttons.
    static std::vector<Step> menuSteps()
    {
        return {
            {"Down to Options", [] { tap(sf::Keyboard::Down); }},
            {"Return opens the options", [] { tap(sf::Keyboard::Enter); }},
            {"Down in the options", [] { tap(sf::Keyboard::Down); }},
            {"the options' Back focused", [] { taps(sf::Keyboard::Down, OptionsPanel::BackRow - 1); }},
            {"Back closes the options", [] { tap(sf::Keyboard::Enter); }},
            {"a pad's button, so that the pad's buttons are named", padTap},
            {"a key, so that the keys are named again", [] { tap(sf::Keyboard::E); }},
        };
    }
};

TEST_F(StillScreensTest, TheStartScreenDrawsItsFocusItsOptionsAndItsPadPromptsOnce)
{
    enter(StateName::Menu);
    test::runFrames(1);
    expectEachDrawnOnce(*menu, menuSteps());
    EXPECT_FALSE(menu->options().isOpen());
}

TEST_F(StillScreensTest, ThePauseMenuDrawsItsFocusItsOptionsAndItsResumeKeyOnce)
{
    ASSERT_EQ(enter(StateName::Play), "");
    test::runFrames(1);
    tap(sf::Keyboard::P);
    test::runFrames(1);
    ASSERT_TRUE(play->isPaused());
    expectEachDrawnOnce(*play, menuSteps());
    EXPECT_TRUE(play->isPaused());
    EXPECT_FALSE(play->options().isOpen());
}

}
}
