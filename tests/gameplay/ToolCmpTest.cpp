/*
 * Plays the farmer's axe and watering can from simulated input and checks the animation, the
 * latches and the shared toolBusy flag. The fixture updates the player's components in list order,
 * tool first and animation last, so the tool reacts to the frame that the previous update left. A
 * press starts an animation and sets that tool's latch, the last frame brings back the idle pose
 * and clears toolBusy, and a release seen by an update opens the latch again.
 */
#include <gtest/gtest.h>

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "gameplay/ToolCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <memory>
#include <vector>

namespace loam {
namespace {

/// The farmer's tool, can and animation in the factory's order, at 16 frames a second.
class ToolCmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        InputManager& input = InputManager::getInstance();
        input.bind(ActionName::LeftClick, sf::Mouse::Left);
        input.bind(ActionName::Space, sf::Keyboard::Space);

        sf::RenderWindow& window = RenderManager::getInstance().getWindow();
        // Set before the tool is built, so that the first test can see the constructor clear it.
        toolBusy = true;
        tool = std::make_shared<ToolCmp>(player);
        can = std::make_shared<WaterNotiCmp>(player, window, 5, 5, sf::Vector2f(16.f, 8.f));
        animation = std::make_shared<SpriteAnimationCmp>(player, window, 8, 24, false, 16.f, std::weak_ptr<sf::Texture>());
        std::vector<std::pair<int, int>> table {{4, 8}, {5, 8}, {6, 8}, {7, 8}, {3, 8}, {0, 8}, {2, 8}, {1, 8}};
        // Adds keys 8 to 23 to the eight above, which fills the 24 rows of 8 frames given to the
        // animation.
        for (int key = 8; key <= 23; ++key)
            table.emplace_back(key, 8);
        animation->addAnimations(table);
        animation->setAnimation(4);
        player.addComponent(tool);
        player.addComponent(can);
        player.addComponent(animation);
    }

    // InputManager is shared between tests, so a key left down here would act in the next one.
    void TearDown() override { InputManager::getInstance().releaseAll(); }

    static void click(bool down) { InputManager::getInstance().setMouseDown(sf::Mouse::Left, down); }
    static void space(bool down) { InputManager::getInstance().setKeyDown(sf::Keyboard::Space, down); }

    /// One frame of the player's components, in list order.
    void frame(float deltaTime = 0.f)
    {
        for (const auto& component : player.getComponents())
            component->update(deltaTime);
    }

    /// Frames until the running animation shows its last frame and the tool has seen it.
    void playToTheEnd()
    {
        // Moves elapsedFrames to exactly 7, the last of 8 frames: from 6 that takes 1/16 s. The
        // tool was updated before the animation in this pass, so a second pass of length 0 lets it
        // see the end.
        frame((7.f - animation->elapsedFrames) / 16.f);
        frame();
    }

    GameObject player {"Player"};
    std::shared_ptr<ToolCmp> tool;
    std::shared_ptr<WaterNotiCmp> can;
    std::shared_ptr<SpriteAnimationCmp> animation;
};

TEST_F(ToolCmpTest, ANewToolFreesTheFarmer)
{
    EXPECT_FALSE(toolBusy);
    EXPECT_FALSE(tool->axeLatch);
    EXPECT_FALSE(tool->waterLatch);
}

struct FacingCase {
    int from;
    int axe;
    int water;
    int idle;
};

TEST_F(ToolCmpTest, EachToolPlaysInTheFacingAndEndsInItsIdlePose)
{
    // A start from 0 to 3 ends in the idle key of the same facing, as 0 ends in 5. The axe key is
    // that idle key plus 12 and the water key is it plus 16.
    const std::vector<FacingCase> cases = {
        {5, 17, 21, 5}, {6, 18, 22, 6}, {7, 19, 23, 7}, {4, 16, 20, 4},
        {0, 17, 21, 5}, {1, 18, 22, 6}, {2, 19, 23, 7}, {3, 16, 20, 4},
    };
    for (const FacingCase& c : cases) {
        for (const bool axe : {true, false}) {
            SCOPED_TRACE(testing::Message() << (axe ? "axe" : "water") << " from " << c.from);
            animation->setAnimation(c.from);
            // Left in the middle of an animation, so the check for 0 below shows that starting a
            // tool rewinds it.
            animation->elapsedFrames = 3.5f;
            animation->currentFrame = 3;
            (axe ? click : space)(true);
            frame();
            EXPECT_EQ(animation->getAnimation(), axe ? c.axe : c.water);
            EXPECT_EQ(animation->elapsedFrames, 0.f);
            EXPECT_TRUE(toolBusy);

            frame(6.f / 16.f);
            EXPECT_TRUE(toolBusy);
            playToTheEnd();
            EXPECT_EQ(animation->getAnimation(), c.idle);
            EXPECT_FALSE(toolBusy);
            (axe ? click : space)(false);
            // An update with the button up opens the latch, without which the next round could not
            // start.
            frame();
        }
    }
}

TEST_F(ToolCmpTest, OneAnimationPerHold)
{
    animation->setAnimation(6);
    click(true);
    frame();
    playToTheEnd();
    ASSERT_EQ(animation->getAnimation(), 6);
    // The button is still down, and the latch keeps the finished swing from starting again.
    frame(1.f / 16.f);
    EXPECT_EQ(animation->getAnimation(), 6);
    EXPECT_FALSE(toolBusy);

    click(false);
    frame();
    click(true);
    frame();
    EXPECT_EQ(animation->getAnimation(), 18);
}

TEST_F(ToolCmpTest, AnEmptyCanWaitsForARefillWhileSpaceIsHeld)
{
    can->setCharges(0);
    // An empty can must not set the latch, or the held key would be used up and the refill would
    // start nothing.
    space(true);
    frame();
    frame();
    EXPECT_EQ(animation->getAnimation(), 4);
    EXPECT_FALSE(toolBusy);
    EXPECT_FALSE(tool->waterLatch);

    can->setCharges(5);
    frame();
    EXPECT_EQ(animation->getAnimation(), 20);
    EXPECT_TRUE(tool->waterLatch);
}

TEST_F(ToolCmpTest, TheAxeWinsASharedFrameAndTheCanFollowsIfStillHeld)
{
    click(true);
    space(true);
    frame();
    EXPECT_EQ(animation->getAnimation(), 16);
    EXPECT_TRUE(tool->axeLatch);
    EXPECT_FALSE(tool->waterLatch);

    // The can's press was not latched while the axe swung, so the held key starts watering one
    // update after the idle pose returns.
    playToTheEnd();
    EXPECT_EQ(animation->getAnimation(), 4);
    frame();
    EXPECT_EQ(animation->getAnimation(), 20);
    EXPECT_TRUE(toolBusy);
}

TEST_F(ToolCmpTest, AClickDuringWateringSwingsWhenTheWateringEnds)
{
    space(true);
    frame();
    ASSERT_EQ(animation->getAnimation(), 20);
    // A click during watering neither interrupts it nor sets axeLatch, so it still counts once the
    // watering is over.
    click(true);
    frame(2.f / 16.f);
    EXPECT_EQ(animation->getAnimation(), 20);
    EXPECT_FALSE(tool->axeLatch);

    playToTheEnd();
    frame();
    EXPECT_EQ(animation->getAnimation(), 16);
}

}
}
