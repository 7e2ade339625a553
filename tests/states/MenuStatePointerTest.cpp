#include "game/Game.hpp"
#include "app/InputManager.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "states/MenuStateFixture.hpp"

#include <SFML/Window/Mouse.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace loam {
namespace {

// These move the display's one mouse pointer, so they run one at a time.
class MenuPointerTest : public test::MenuStateFixture {
protected:
    void pointAt(int x, int y) { sf::Mouse::setPosition({x, y}, *window); }

    void setLeftButton(bool down)
    {
        sf::Event event;
        event.type = down ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
        event.mouseButton = {sf::Mouse::Left, 0, 0};
        InputManager::getInstance().handleEvent(event);
    }

    /// One menu update; returns what it wrote to standard error.
    std::string updateMenu()
    {
        test::CaptureStream err(std::cerr);
        menu->update(1.f / 60.f);
        return err.text();
    }

    bool shutDown() const { return GameStateManager::getInstance().isCloseRequested(); }

    /// Enters the menu and runs its first frame with the button up: sprites
    /// take their objects' positions only in an update, so before it the
    /// buttons still sit at (0, 0).
    void showMenu()
    {
        Game::bindActions();
        enterMenu();
        setLeftButton(false);
        EXPECT_EQ(updateMenu(), "");
    }
};

TEST_F(MenuPointerTest, TheLeftButtonHeldOrTappedOverAButtonFiresIt)
{
    enum Outcome { Nothing, Play, Exit };
    // A tap is pressed and released before the frame's update, as a touchpad gives it.
    enum Button { Up, Held, Tapped };
    struct Case {
        const char* name;
        sf::Vector2i pointer;
        Button button;
        Outcome outcome;
    };
    const std::vector<Case> cases {
        {"over Play", {360, 410}, Held, Play},
        {"Play's top-left corner", {350, 400}, Held, Play},
        {"just right of Play", {550, 410}, Held, Nothing},
        {"just below Play", {360, 480}, Held, Nothing},
        {"over Play, button up", {360, 410}, Up, Nothing},
        {"over Play, tapped", {360, 410}, Tapped, Play},
        {"just right of Play, tapped", {550, 410}, Tapped, Nothing},
        {"over Exit", {360, 660}, Held, Exit},
        {"Exit's bottom-right pixel", {549, 729}, Held, Exit},
        {"over Exit, button up", {360, 660}, Up, Nothing},
        {"over Exit, tapped", {360, 660}, Tapped, Exit},
        {"outside both", {100, 100}, Held, Nothing},
        {"outside both, tapped", {100, 100}, Tapped, Nothing},
    };
    for (const Case& c : cases) {
        GameStateManager::getInstance().shutdown();
        test::resetGame();
        showMenu();
        pointAt(c.pointer.x, c.pointer.y);
        setLeftButton(c.button != Up);
        if (c.button == Tapped)
            setLeftButton(false);

        const std::string errors = updateMenu();
        EXPECT_EQ(errors, c.outcome == Play ? "Error: State 'LevelSelectState' not found.\n" : "") << c.name;
        EXPECT_EQ(shutDown(), c.outcome == Exit) << c.name;
        EXPECT_EQ(GameObjectManager::getInstance().getGameObjects().size(), c.outcome == Exit ? 0u : 3u) << c.name;
        EXPECT_EQ(GameStateManager::getInstance().getCurrentState(), menu) << c.name;
    }
}

TEST_F(MenuPointerTest, MovingOntoExitWithTheButtonAlreadyHeldShutsDown)
{
    showMenu();
    pointAt(100, 100);
    setLeftButton(true);
    EXPECT_EQ(updateMenu(), "");
    EXPECT_FALSE(shutDown());

    pointAt(400, 700);
    EXPECT_EQ(updateMenu(), "");
    EXPECT_TRUE(shutDown());
    EXPECT_TRUE(RenderManager::getInstance().getLayers().empty());
}

TEST_F(MenuPointerTest, InASmallerWindowTheButtonsFireAtTheirScaledPlacesAndTheBarsHitNothing)
{
    // 1280 x 800 shows the design space at two thirds, below a 40-pixel bar.
    window->create(sf::VideoMode(1280, 800), "Peaflare", sf::Style::None);
    // Wholly on the screen, so the pointer reaches every pixel of it.
    window->setPosition({0, 0});
    enum Outcome { Nothing, Play, Exit };
    struct Case {
        const char* name;
        sf::Vector2i pointer;
        Outcome outcome;
    };
    const std::vector<Case> cases {
        {"Play, scaled", {300, 330}, Play},
        {"Play's scaled top-left corner", {234, 307}, Play},
        {"Exit, scaled", {300, 500}, Exit},
        {"Exit where it sits on a full-size screen", {360, 660}, Nothing},
        {"the bar above", {300, 20}, Nothing},
        {"the bar below", {300, 790}, Nothing},
    };
    for (const Case& c : cases) {
        GameStateManager::getInstance().shutdown();
        test::resetGame();
        showMenu();
        pointAt(c.pointer.x, c.pointer.y);
        setLeftButton(true);

        const std::string errors = updateMenu();
        EXPECT_EQ(errors, c.outcome == Play ? "Error: State 'LevelSelectState' not found.\n" : "") << c.name;
        EXPECT_EQ(shutDown(), c.outcome == Exit) << c.name;
    }
    window->close();
}

class TallPlayMenuPointerTest : public MenuPointerTest {
protected:
    TallPlayMenuPointerTest() { playHeight = 300; }
};

TEST_F(TallPlayMenuPointerTest, WhereTheButtonsOverlapExitIsTestedFirst)
{
    showMenu();
    pointAt(360, 660);
    setLeftButton(true);
    EXPECT_EQ(updateMenu(), "");
    EXPECT_TRUE(shutDown());
}

TEST_F(MenuPointerTest, AButtonWithoutItsPictureCanNeverBeHit)
{
    std::filesystem::remove(dir.root() / "Engine" / "Assets" / "Exit.png");
    test::CaptureStream sfmlErrors(sf::err());
    showMenu();
    pointAt(350, 650);
    setLeftButton(true);
    EXPECT_EQ(updateMenu(), "");
    EXPECT_FALSE(shutDown());
}

}
}
