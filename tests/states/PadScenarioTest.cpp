#include "app/ActionNames.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "states/OptionsPanel.hpp"
#include "states/PauseMenu.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/VirtualPad.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace loam {
namespace {

// The whole game on the shipped level with a pad plugged in, its events
// handed on each frame as the frame loop does.
class PadScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        ASSERT_TRUE(pads.isOpen());
    }

    /// Frames with the pads pumped, until `done` holds or `maxSeconds` of game time have passed.
    bool padFramesUntil(const std::function<bool()>& done, float maxSeconds = 10.f)
    {
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
            pads.frame(kFrame);
            if (done())
                return true;
        }
        return false;
    }
    /// Presses and releases a button, a frame for each, as a player's tap lasts at least that.
    void tap(test::VirtualPad& pad, PadButton button)
    {
        pad.setButton(button, true);
        pads.frame(kFrame);
        pad.setButton(button, false);
        pads.frame(kFrame);
    }
    bool plugged(std::size_t count)
    {
        return pads.waitForCount(count);
    }

    test::TestPads pads;
};

TEST_F(PadScenarioTest, AWholeGameFromTheStartScreenToTheEndAndBackByPadAlone)
{
    enter(StateName::Menu);
    test::VirtualPad pad;
    ASSERT_TRUE(plugged(1));
    ASSERT_TRUE(current(menu));
    EXPECT_EQ(menu->focusedButton(), MenuState::kPlayButton);

    tap(pad, PadButton::South);
    ASSERT_TRUE(padFramesUntil([&] { return current(levels); })) << "A on Play did not open the choice of garden";
    tap(pad, PadButton::South);
    ASSERT_TRUE(padFramesUntil([&] { return current(play); })) << "A on a garden did not start a game";
    const auto player = object(kPlayerId);
    ASSERT_NE(player, nullptr);

    // The stick walks, the D-pad too.
    const sf::Vector2f start = player->getPosition();
    pad.setAxis(PadAxis::LeftX, 30000);
    EXPECT_TRUE(padFramesUntil([&] { return player->getPosition().x > start.x + 20.f; }))
        << "the stick did not walk the farmer right";
    pad.setAxis(PadAxis::LeftX, 0);
    pads.frame();
    const sf::Vector2f walked = player->getPosition();
    pad.setButton(PadButton::DpadDown, true);
    EXPECT_TRUE(padFramesUntil([&] { return player->getPosition().y > walked.y + 20.f; }))
        << "the D-pad did not walk the farmer down";
    pad.setButton(PadButton::DpadDown, false);
    pads.frame();

    // A waters: one charge a press.
    const auto can = player->getComponent<WaterNotiCmp>();
    ASSERT_NE(can, nullptr);
    const int charges = can->getCharges();
    tap(pad, PadButton::South);
    EXPECT_EQ(can->getCharges(), charges - 1);

    // Start pauses and resumes.
    tap(pad, PadButton::Start);
    EXPECT_TRUE(play->isPaused());
    tap(pad, PadButton::Start);
    EXPECT_FALSE(play->isPaused());

    // The garden is lost, as an untended one soon is; the end screen goes back by itself.
    removePlants(kShippedPlants - 11);
    ASSERT_TRUE(padFramesUntil([&] { return current(end); }));
    ASSERT_TRUE(padFramesUntil([&] { return current(menu); }, 20.f));
    EXPECT_EQ(menu->focusedButton(), MenuState::kPlayButton) << "the start screen opens on Play again";

    // Down past Options to Exit, A to quit.
    tap(pad, PadButton::DpadDown);
    EXPECT_EQ(menu->focusedButton(), MenuState::kOptionsButton);
    tap(pad, PadButton::DpadDown);
    EXPECT_EQ(menu->focusedButton(), MenuState::kExitButton);
    EXPECT_FALSE(GameStateManager::getInstance().isCloseRequested());
    tap(pad, PadButton::South);
    EXPECT_TRUE(GameStateManager::getInstance().isCloseRequested());
}

TEST_F(PadScenarioTest, ThePauseMenuByPadAloneResumesOpensTheOptionsAndQuits)
{
    enter(StateName::Menu);
    enter(StateName::Play);
    test::VirtualPad pad;
    ASSERT_TRUE(plugged(1));

    // Start pauses; A on Resume resumes.
    tap(pad, PadButton::Start);
    ASSERT_TRUE(play->isPaused());
    tap(pad, PadButton::South);
    EXPECT_FALSE(play->isPaused());

    // Down, A: the options over the paused game; Start does not resume under them.
    tap(pad, PadButton::Start);
    tap(pad, PadButton::DpadDown);
    tap(pad, PadButton::South);
    ASSERT_TRUE(play->options().isOpen());
    tap(pad, PadButton::Start);
    EXPECT_TRUE(play->isPaused());
    while (play->options().focused() < OptionsPanel::BackRow)
        tap(pad, PadButton::DpadDown);
    tap(pad, PadButton::South);
    EXPECT_FALSE(play->options().isOpen());
    EXPECT_TRUE(play->isPaused());

    // Down to Quit, A: the start screen.
    tap(pad, PadButton::DpadDown);
    EXPECT_EQ(play->pauseFocus(), PauseMenu::kQuitButton);
    tap(pad, PadButton::South);
    EXPECT_TRUE(current(menu));
    EXPECT_FALSE(finishedGame.has_value());
}

TEST_F(PadScenarioTest, APadUnpluggedDuringPlayPausesItAndOnePluggedInPlaysOn)
{
    enter(StateName::Menu);
    enter(StateName::Play);
    ASSERT_TRUE(current(play));
    test::runFrames(5);

    // Plugged in during play: the game goes on and the pad walks at once.
    auto pad = std::make_unique<test::VirtualPad>();
    ASSERT_TRUE(plugged(1));
    EXPECT_FALSE(play->isPaused());
    const auto player = object(kPlayerId);
    const sf::Vector2f start = player->getPosition();
    pad->setButton(PadButton::DpadLeft, true);
    EXPECT_TRUE(padFramesUntil([&] { return player->getPosition().x < start.x - 10.f; }));

    // Unplugged while the D-pad is held: paused, and nothing stays held.
    pad.reset();
    ASSERT_TRUE(plugged(0));
    EXPECT_TRUE(play->isPaused());
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(ActionName::Left, 1));
    test::runFrames(10);
    EXPECT_TRUE(play->isPaused()) << "the pause did not hold";

    // The panel names the pad's button, used last; a key's press brings the keys back to it.
    play->draw();
    EXPECT_EQ(PauseMenu::resumeLine(), "Resume (Start)");
    EXPECT_FALSE(play->hasChangedSinceDraw());
    press(sf::Keyboard::S);
    release(sf::Keyboard::S);
    EXPECT_EQ(PauseMenu::resumeLine(), "Resume (P)");
    EXPECT_TRUE(play->hasChangedSinceDraw()) << "the still panel would keep naming the pad";

    // Plugged back, Start resumes.
    test::VirtualPad again;
    ASSERT_TRUE(plugged(1));
    EXPECT_TRUE(play->isPaused());
    tap(again, PadButton::Start);
    EXPECT_FALSE(play->isPaused());
}

}
}
