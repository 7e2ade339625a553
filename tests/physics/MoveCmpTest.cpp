/*
 * Checks how MoveCmp turns held keys into steps and animation keys. Keys go into the InputManager
 * singleton, update() reads them through the actions bound by Game::bindActions, and the tests
 * then compare the object's position and its current animation. Walks use keys 0 to 3 (up, left,
 * right, down) and stands use 4 to 7 (down, up, left, right).
 */
#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/PhysicsFixtures.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace loam {
namespace {

// Sends a key event through handleEvent, as a window's event would arrive, instead of setting the
// key's state directly.
void hold(sf::Keyboard::Key key, bool down)
{
    sf::Event event;
    event.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key = sf::Event::KeyEvent {key, false, false, false, false};
    InputManager::getInstance().handleEvent(event);
}

/// What the frame loop does after every update: only what is still held counts from now on.
void endFrame()
{
    InputManager::getInstance().forgetPresses();
}

class MoveCmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        Game::bindActions();
        player.setPlayerIndex(1);
        player.setPosition(100, 200);
        // Registers one frame for each key the tests set or expect.
        animation = test::addAnimation(player, 48, 32, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 23});
        player.addComponent(move);
        ASSERT_TRUE(move->init());
    }

    // The InputManager outlives the test, and some tests end with a key still held, which would
    // move the next test's player.
    void TearDown() override { InputManager::getInstance().releaseAll(); }

    // Must be declared before move, whose initialiser takes a reference to it.
    GameObject player {"Player"};
    std::shared_ptr<SpriteAnimationCmp> animation;
    std::shared_ptr<MoveCmp> move = std::make_shared<MoveCmp>(player, 150.f);
};

TEST_F(MoveCmpTest, StartsStandingFacingDown)
{
    EXPECT_EQ(animation->getAnimation(), 4);
}

TEST_F(MoveCmpTest, TheFirstHeldActionWinsAndMovesAlongOneAxis)
{
    using K = sf::Keyboard;
    // A step is 150 * 0.1 = 15 pixels, and y grows downwards. Where keys compete, the winner is
    // pressed last, so being pressed first is not what decides. D with W gives (0, -15), with no
    // diagonal part.
    const struct {
        const char* name;
        std::initializer_list<K::Key> keys;
        sf::Vector2f step;
        int animation;
    } cases[] = {
        {"up", {K::W}, {0, -15}, 0},
        {"down", {K::S}, {0, 15}, 3},
        {"left", {K::A}, {-15, 0}, 1},
        {"right", {K::D}, {15, 0}, 2},
        {"up over down", {K::S, K::W}, {0, -15}, 0},
        {"left over right", {K::D, K::A}, {-15, 0}, 1},
        {"up over right", {K::D, K::W}, {0, -15}, 0},
        {"down over left", {K::A, K::S}, {0, 15}, 3},
        {"everything", {K::A, K::S, K::D, K::W}, {0, -15}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputManager::getInstance().releaseAll();
        for (const auto key : c.keys)
            hold(key, true);
        player.setPosition(100, 200);
        move->update(0.1f);
        EXPECT_EQ(player.getPosition(), sf::Vector2f(100, 200) + c.step);
        EXPECT_EQ(animation->getAnimation(), c.animation);
        endFrame();
    }
}

TEST_F(MoveCmpTest, WithNothingHeldAWalkTurnsIntoTheMatchingStand)
{
    // Walks 0, 1, 2 and 3 become stands 5, 6, 7 and 4; stands and other keys such as 16 stay as
    // they are.
    const struct {
        int current;
        int expected;
    } cases[] = {
        {0, 5}, {1, 6}, {2, 7}, {3, 4}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {16, 16}, {23, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        animation->setAnimation(c.current);
        ASSERT_EQ(animation->getAnimation(), c.current);
        move->update(0.1f);
        EXPECT_EQ(animation->getAnimation(), c.expected);
        EXPECT_EQ(player.getPosition(), sf::Vector2f(100, 200));
    }
}

TEST_F(MoveCmpTest, ReleasingAfterAWalkLeavesThePlayerFacingThatWay)
{
    hold(sf::Keyboard::A, true);
    move->update(0.1f);
    // Forgets the press before the key is released, so the second update finds nothing held and x
    // stays at 100 - 15 = 85.
    endFrame();
    hold(sf::Keyboard::A, false);
    move->update(0.1f);
    EXPECT_EQ(animation->getAnimation(), 6);
    EXPECT_EQ(player.getPosition(), sf::Vector2f(85, 200));
}

TEST_F(MoveCmpTest, ABusyToolHoldsThePlayerAndItsAnimation)
{
    animation->setAnimation(17);
    toolBusy = true;
    hold(sf::Keyboard::D, true);
    move->update(0.1f);
    EXPECT_EQ(player.getPosition(), sf::Vector2f(100, 200));
    EXPECT_EQ(animation->getAnimation(), 17);

    // D has been held all along, so the walk starts without a new press.
    toolBusy = false;
    move->update(0.1f);
    EXPECT_EQ(player.getPosition(), sf::Vector2f(115, 200));
    EXPECT_EQ(animation->getAnimation(), 2);
}

TEST_F(MoveCmpTest, OnlyThePlayerNumberOneAnswersTheKeys)
{
    // Changed after init(), so the index has to be looked at during update().
    player.setPlayerIndex(0);
    hold(sf::Keyboard::W, true);
    move->update(0.1f);
    EXPECT_EQ(player.getPosition(), sf::Vector2f(100, 200));
    EXPECT_EQ(animation->getAnimation(), 4);
}

TEST(MoveCmpWithoutAnimationTest, StillWalks)
{
    test::resetGame();
    Game::bindActions();
    GameObject player("Player");
    player.setPlayerIndex(1);
    auto move = std::make_shared<MoveCmp>(player, 150.f);
    player.addComponent(move);
    EXPECT_TRUE(player.init());

    // The first update moves 150 * 0.5 = 75 pixels and the second, after the release, adds
    // nothing. No animation is attached, so both must cope without one.
    InputManager::getInstance().setKeyDown(sf::Keyboard::S, true);
    move->update(0.5f);
    InputManager::getInstance().setKeyDown(sf::Keyboard::S, false);
    move->update(0.5f);
    EXPECT_EQ(player.getPosition(), sf::Vector2f(0, 75));
}

}
}
