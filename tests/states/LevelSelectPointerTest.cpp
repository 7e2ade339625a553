#include "app/StateNames.hpp"
#include "level/ShippedLevels.hpp"
#include "robustness/RobustnessFixture.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/CapturedFailures.hpp"

#include <SFML/Window/Mouse.hpp>
#include <gtest/gtest.h>

namespace loam {
namespace {

// These move the display's one mouse pointer, so they run one at a time.
class LevelSelectPointerTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        // Wholly on the screen, so the pointer reaches every pixel of it.
        window->setPosition({0, 0});
        LevelChoice::getInstance().chooseShipped(ShippedLevels::kFileNames.front());
        enter(StateName::Menu);
        test::runFrames(1);
    }
    void TearDown() override
    {
        releaseButton();
        PlayScenarioFixture::TearDown();
        LevelChoice::getInstance().chooseFile("");
    }
    /// The window is the design space 1:1.
    void pointAt(int x, int y)
    {
        sf::Mouse::setPosition({x, y}, *window);
        sf::Event moved {};
        moved.type = sf::Event::MouseMoved;
        moved.mouseMove = {x, y};
        Game::handleEvent(moved);
    }
};

TEST_F(LevelSelectPointerTest, TheClickOnPlayChoosesNoGardenAndAClickOnOneStartsIt)
{
    // Play's sign, then held on while the choice opens over the second garden's card.
    pointAt(560, 490);
    pressButton();
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    pointAt(960, 520);
    test::runFrames(10);
    EXPECT_TRUE(current(levels)) << "the click on Play chose the garden under it";
    releaseButton();
    test::runFrames(2);
    EXPECT_TRUE(current(levels));
    pointAt(960, 530);
    test::runFrames(1);
    EXPECT_EQ(levels->focusedButton(), 1u) << "pointing at a garden focuses it";

    pointAt(960, 800);
    pressButton();
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "hard.tmj");
}

TEST_F(LevelSelectPointerTest, AClickOnBackReturnsToTheStartScreen)
{
    press(sf::Keyboard::Enter);
    release(sf::Keyboard::Enter);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    pointAt(960, 975);
    pressButton();
    ASSERT_TRUE(runUntil([&] { return current(menu); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "gentle.tmj");
}

// On a copy of the game's data whose middle level is an empty file.
class BrokenGardenPointerTest : public LevelSelectPointerTest {
protected:
    void SetUp() override
    {
        data.replace("Tiled/game.tmj", "");
        LevelSelectPointerTest::SetUp();
    }

    test::ShippedAssetsCopy data;
};

TEST_F(BrokenGardenPointerTest, AClickOnAGardenThatCannotBePlayedStartsNothing)
{
    const test::CapturedFailures toldOfIt;
    press(sf::Keyboard::Enter);
    release(sf::Keyboard::Enter);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    ASSERT_FALSE(levels->getGardens()[1].isPlayable());
    pointAt(960, 530);
    pressButton();
    EXPECT_FALSE(runUntil([&] { return !current(levels); }, 0.25f));
    EXPECT_EQ(levels->focusedButton(), 1u);
    releaseButton();

    pointAt(960, 800);
    pressButton();
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "hard.tmj");
}

}
}
