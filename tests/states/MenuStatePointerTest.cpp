/*
 * Moves the real mouse pointer and sends button events to find out what the start screen and its
 * options panel take as a hit. A round goes through showMenu, pointAt, setLeftButton and
 * updateMenu in that order, and the outcome shows after the update. It is read from the error
 * text, the close request, the panel and the registered objects; these outlast a round, so the
 * tables of cases shut the game down and reset it before each one.
 */
#include "game/Game.hpp"
#include "app/ActionNames.hpp"
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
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
    // The place is in pixels of the window, which match the design space only in a window of full
    // size.
    void pointAt(int x, int y) { sf::Mouse::setPosition({x, y}, *window); }

    void setLeftButton(bool down)
    {
        sf::Event event;
        event.type = down ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
        // The zeros are the event's position. The tests place the pointer with pointAt, so the
        // place in the event plays no part.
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
        // Wholly on the screen, so the pointer reaches the lowest sign too.
        window->setPosition({0, 0});
        Game::bindActions();
        enterMenu();
        // A button still held from an earlier round could fire in the first update.
        setLeftButton(false);
        EXPECT_EQ(updateMenu(), "");
    }
};

TEST_F(MenuPointerTest, TheLeftButtonHeldOrTappedOverAButtonFiresIt)
{
    enum Outcome { Nothing, Play, Options, Exit };
    // A tap is pressed and released before the frame's update, as a touchpad gives it.
    enum Button { Up, Held, Tapped };
    struct Case {
        const char* name;
        sf::Vector2i pointer;
        Button button;
        Outcome outcome;
    };
    // Play is 200 by 80 at (350, 330), so its last pixel is (549, 409), and 550 across or 410 down
    // is just outside. Exit starts at 730 and ends with pixel (549, 809).
    const std::vector<Case> cases {
        {"over Play", {360, 340}, Held, Play},
        {"Play's top-left corner", {350, 330}, Held, Play},
        {"just right of Play", {550, 340}, Held, Nothing},
        {"just below Play", {360, 410}, Held, Nothing},
        {"over Play, button up", {360, 340}, Up, Nothing},
        {"over Play, tapped", {360, 340}, Tapped, Play},
        {"just right of Play, tapped", {550, 340}, Tapped, Nothing},
        {"over Options", {360, 540}, Held, Options},
        {"over Options, tapped", {360, 540}, Tapped, Options},
        {"over Exit", {360, 740}, Held, Exit},
        {"Exit's bottom-right pixel", {549, 809}, Held, Exit},
        {"over Exit, button up", {360, 740}, Up, Nothing},
        {"over Exit, tapped", {360, 740}, Tapped, Exit},
        {"outside both", {100, 100}, Held, Nothing},
        {"outside both, tapped", {100, 100}, Tapped, Nothing},
    };
    for (const Case& c : cases) {
        GameStateManager::getInstance().shutdown();
        test::resetGame();
        showMenu();
        pointAt(c.pointer.x, c.pointer.y);
        setLeftButton(c.button != Up);
        // Both events come before the one update, so the button is up by the time the menu looks,
        // and the tap must still count.
        if (c.button == Tapped)
            setLeftButton(false);

        const std::string errors = updateMenu();
        // The fixture registers just the menu, so Play's switch to the choice of gardens fails
        // with this message, which serves as the sign that Play fired.
        EXPECT_EQ(errors, c.outcome == Play ? "Error: State 'LevelSelectState' not found.\n" : "") << c.name;
        EXPECT_EQ(shutDown(), c.outcome == Exit) << c.name;
        // The four objects are the background and three buttons. Exit shuts the menu down at once,
        // which empties the registry.
        EXPECT_EQ(GameObjectManager::getInstance().getGameObjects().size(), c.outcome == Exit ? 0u : 4u) << c.name;
        EXPECT_EQ(menu->options().isOpen(), c.outcome == Options) << c.name;
        EXPECT_EQ(GameStateManager::getInstance().getCurrentState(), menu) << c.name;
    }
}

TEST_F(MenuPointerTest, MovingOntoExitWithTheButtonAlreadyHeldShutsDown)
{
    showMenu();
    pointAt(100, 100);
    setLeftButton(true);
    // This update uses up the press away from any button, so what fires below is the held button
    // and no new press.
    EXPECT_EQ(updateMenu(), "");
    EXPECT_FALSE(shutDown());

    pointAt(400, 770);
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
    // A place is scaled by 2/3 and then moved down by the 40-pixel bar: Play's corner (350, 330)
    // lands at about (233.3, 260), so pixel (234, 261) is just inside. Going back, (360, 740) is
    // (540, 1050) in the design space, well below Exit, which ends at 810.
    const std::vector<Case> cases {
        {"Play, scaled", {300, 290}, Play},
        {"Play's scaled top-left corner", {234, 261}, Play},
        {"Exit, scaled", {300, 550}, Exit},
        {"Exit where it sits on a full-size screen", {360, 740}, Nothing},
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
    // Set before SetUp writes the picture. From 330, a height of 450 reaches down to 780, past
    // Exit's top edge at 730.
    TallPlayMenuPointerTest() { playHeight = 450; }
};

TEST_F(TallPlayMenuPointerTest, WhereTheButtonsOverlapExitIsTestedFirst)
{
    showMenu();
    pointAt(360, 740);
    setLeftButton(true);
    // (360, 740) lies in both Play and Exit. Had Play been taken, the message about the missing
    // state would appear here.
    EXPECT_EQ(updateMenu(), "");
    EXPECT_TRUE(shutDown());
}

TEST_F(MenuPointerTest, AButtonWithoutItsPictureCanNeverBeHit)
{
    // Removed before showMenu, since the pictures are loaded on entering.
    std::filesystem::remove(dir.root() / "Engine" / "Assets" / "Exit.png");
    test::CaptureStream sfmlErrors(sf::err());
    showMenu();
    // Exactly Exit's corner, the one point that a button of no size might still seem to contain.
    pointAt(350, 730);
    setLeftButton(true);
    EXPECT_EQ(updateMenu(), "");
    EXPECT_FALSE(shutDown());
}

TEST_F(MenuPointerTest, TheOptionsRowsAreChosenByClicksAndAClickCancelsTheWaitForAKey)
{
    showMenu();
    // As the frame loop does after each update, so that a press counts for one update only.
    const auto frame = [&] {
        updateMenu();
        InputManager::getInstance().forgetPresses();
    };
    // The release gets a frame of its own so that the press after it is a new one. The button is
    // still down when this returns, and the checks on holding below depend on that.
    const auto click = [&](sf::FloatRect row) {
        pointAt(static_cast<int>(row.left + 20.f), static_cast<int>(row.top + row.height / 2.f));
        setLeftButton(false);
        frame();
        setLeftButton(true);
        frame();
    };
    click({350.f, 530.f, 200.f, 80.f});
    // The panel must be open before its row areas are used as places to click.
    ASSERT_TRUE(menu->options().isOpen());
    // Held on, the click on Options presses no row that opened under it.
    const Settings before = PlayerSettings::getInstance().get();
    frame();
    EXPECT_EQ(PlayerSettings::getInstance().get(), before);
    const bool fullscreen = PlayerSettings::getInstance().get().fullscreen;
    click(menu->options().rowAreas()[OptionsPanel::DisplayRow]);
    EXPECT_NE(PlayerSettings::getInstance().get().fullscreen, fullscreen);

    click(menu->options().rowAreas()[OptionsPanel::ControlsRow]);
    ASSERT_EQ(menu->options().page(), OptionsPanel::Page::Controls);
    // The first row of this page starts a wait for a key, which the next checks keep and then
    // cancel.
    click(menu->options().rowAreas()[0]);
    ASSERT_TRUE(menu->options().isWaitingForKey());
    // Held on, the click that chose the row is no second click.
    frame();
    EXPECT_TRUE(menu->options().isWaitingForKey());
    // A click on another row ends the wait without starting one for that row, and the keys of Up
    // stay at their defaults.
    click(menu->options().rowAreas()[4]);
    EXPECT_FALSE(menu->options().isWaitingForKey());
    EXPECT_EQ(InputManager::getInstance().keysOf(ActionName::Up), Bindings::defaults().keys.at(ActionName::Up));

    // Back and Back again, held on and taken onto the start screen's Exit: Exit is not pressed.
    click(menu->options().rowAreas()[OptionsPanel::controlsBackRow()]);
    ASSERT_EQ(menu->options().page(), OptionsPanel::Page::Main);
    click(menu->options().rowAreas()[OptionsPanel::BackRow]);
    EXPECT_FALSE(menu->options().isOpen());
    // Inside Exit, with the button still down from the last click. A held button carried onto Exit
    // normally fires it, but this press was already spent on the panel.
    pointAt(360, 750);
    frame();
    EXPECT_FALSE(shutDown());
}

TEST_F(MenuPointerTest, AtTheLargestTextSizeTheMarkUnderTheRowsBringsTheRestIntoReachOfTheClick)
{
    // Changed before the menu is entered, so that the panel opens with the large text.
    PlayerSettings::getInstance().change([](Settings& settings) { settings.textSize = TextSize::Largest; });
    showMenu();
    const auto frame = [&] {
        updateMenu();
        InputManager::getInstance().forgetPresses();
    };
    const auto click = [&](sf::FloatRect area) {
        pointAt(static_cast<int>(area.left + area.width / 2.f), static_cast<int>(area.top + area.height / 2.f));
        setLeftButton(false);
        frame();
        setLeftButton(true);
        frame();
    };
    click({350.f, 530.f, 200.f, 80.f});
    ASSERT_TRUE(menu->options().isOpen());
    // The loop below depends on this being the live panel, whose areas change with each click.
    const OptionsPanel& options = menu->options();
    // An empty area means that the row or mark is not shown, so there is nothing to click.
    ASSERT_EQ(options.rowAreas()[OptionsPanel::BackRow], sf::FloatRect()) << "Back is shown without scrolling";
    EXPECT_EQ(options.moreAboveArea(), sf::FloatRect());
    // Clicks until nothing is left below. The limit of 20 ends the loop if a click does not
    // scroll, and the check on Back then fails.
    for (int clicks = 0; options.moreBelowArea() != sf::FloatRect() && clicks < 20; ++clicks)
        click(options.moreBelowArea());
    EXPECT_GT(options.firstShown(), 0u);
    EXPECT_NE(options.moreAboveArea(), sf::FloatRect());
    const sf::FloatRect back = options.rowAreas()[OptionsPanel::BackRow];
    ASSERT_NE(back, sf::FloatRect());
    click(back);
    EXPECT_FALSE(menu->options().isOpen());
}

}
}
