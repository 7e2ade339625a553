#include "robustness/RobustnessFixture.hpp"

#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "scene/RenderManager.hpp"
#include "states/EndState.hpp"
#include "states/LevelSelectState.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace loam {
namespace {

struct Input {
    bool button;
    int code;
};

// Every bound key and the mouse buttons, Escape aside: it quits the game,
// which is not what this test is after.
const std::vector<Input> kInputs {
    {false, sf::Keyboard::W}, {false, sf::Keyboard::A}, {false, sf::Keyboard::S}, {false, sf::Keyboard::D},
    {false, sf::Keyboard::E}, {false, sf::Keyboard::Space}, {false, sf::Keyboard::R}, {false, sf::Keyboard::Num0},
    {false, sf::Keyboard::Num1}, {false, sf::Keyboard::Enter}, {false, sf::Keyboard::Num3},
    {false, sf::Keyboard::Q}, {false, sf::Keyboard::Backspace}, {true, sf::Mouse::Left}, {true, sf::Mouse::Right}, {true, sf::Mouse::Middle},
};

/// Holds a new random mix of inputs every few frames: now and then all of
/// them at once or none, and with the key repeat's extra presses of what
/// stays held, all through the event entry point the frame loop uses.
class RandomHands {
public:
    explicit RandomHands(unsigned seed)
        : random(seed)
        , held(kInputs.size(), false)
    {
    }

    void nextFrame()
    {
        if (framesLeft-- > 0) {
            repeatSomeHeldKeys();
            return;
        }
        framesLeft = std::uniform_int_distribution<int>(1, 8)(random);
        const int mood = std::uniform_int_distribution<int>(0, 9)(random);
        for (std::size_t i = 0; i < kInputs.size(); ++i) {
            const bool down = mood == 0 ? true : mood == 1 ? false : std::bernoulli_distribution(0.3)(random);
            set(i, down);
        }
    }

    void releaseAll()
    {
        for (std::size_t i = 0; i < kInputs.size(); ++i)
            set(i, false);
    }

private:
    void set(std::size_t i, bool down)
    {
        if (held[i] == down)
            return;
        held[i] = down;
        send(kInputs[i], down);
    }

    void repeatSomeHeldKeys()
    {
        for (std::size_t i = 0; i < kInputs.size(); ++i) {
            if (held[i] && !kInputs[i].button && std::bernoulli_distribution(0.1)(random))
                send(kInputs[i], true);
        }
    }

    static void send(const Input& input, bool down)
    {
        if (input.button)
            test::sendButton(static_cast<sf::Mouse::Button>(input.code), down);
        else
            test::sendKey(static_cast<sf::Keyboard::Key>(input.code), down);
    }

    std::mt19937 random;
    std::vector<bool> held;
    int framesLeft = 0;
};

TEST(RandomInputTest, ALongGameOfRandomHandsRunsToTheEndScreenAndBack)
{
    test::resetGame();
    Game game;
    ASSERT_TRUE(game.init());
    test::runFrames(2);
    GameStateManager::getInstance().setState(StateName::Play);
    ASSERT_TRUE(test::isCurrent<PlayState>());

    // At 30 frames a second: drawing the full-screen frame under Xvfb is
    // what takes the time, and the garden is lost within a minute or two of
    // simulated time however the random hands water and pet it.
    const float frame = 1.f / 30.f;
    const int limit = static_cast<int>(20 * 60 / frame);
    RandomHands hands(7);
    int frames = 0;
    for (; frames < limit && test::isCurrent<PlayState>(); ++frames) {
        hands.nextFrame();
        test::runFrames(1, frame);
    }
    ASSERT_TRUE(test::isCurrent<EndState>()) << "still playing after " << frames << " frames";

    // The hands' keys play again or choose another garden; left alone, the screen goes to the start.
    for (int endFrame = 0; endFrame < 8 / frame && test::isCurrent<EndState>(); ++endFrame) {
        hands.nextFrame();
        test::runFrames(1, frame);
    }
    EXPECT_TRUE(test::isCurrent<MenuState>() || test::isCurrent<PlayState>() || test::isCurrent<LevelSelectState>());
    hands.releaseAll();
    // Closes the window while the game's cursor still exists, as quitting does.
    test::sendKey(sf::Keyboard::Escape, true);
    EXPECT_FALSE(RenderManager::getInstance().getWindow().isOpen());
    test::resetGame();
}

}
}
