/*
 * Tests how the game window picks its size, switches between full screen and a window, and stores
 * what the player settled on. The size and key rules are checked without opening anything; the
 * remaining tests open real windows on the desktop they run on. Those share the sf::RenderWindow
 * that RenderManager hands out, while the GameWindow steering it is new for each test. A switch
 * key only asks for a switch: a test sends the event, moves TimeSource forward, and then
 * switchWhenTapsEnd makes it. Keeping a size works alike: a Resized event, some quiet time, then
 * keepSettledSize.
 */
#include "app/ActionNames.hpp"
#include "app/GameWindow.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "platform/TimeSource.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/RenderManager.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace loam {
namespace {

TEST(GameWindowSizeTest, AWindowIs1280x720OrTheLargest16By9ThatFits)
{
    struct Case {
        sf::Vector2u desktop;
        sf::Vector2u window;
    };
    // The expected sizes are whole multiples of 16 by 9, at most 80 (1280 by 720) and at least
    // one. For 1280 by 600 the height decides: 600 / 9 gives 66 whole units, so 66 * 16 = 1056 by
    // 66 * 9 = 594. In 10 by 5 not even one unit fits, and the answer is still 16 by 9 rather than
    // zero.
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}},
        {{3840, 2160}, {1280, 720}},
        {{1366, 768}, {1280, 720}},
        {{1280, 720}, {1280, 720}},
        {{1024, 768}, {1024, 576}},
        {{800, 600}, {800, 450}},
        {{1280, 600}, {1056, 594}},
        {{10, 5}, {16, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameWindow::windowedSize(c.desktop), c.window) << c.desktop.x << "x" << c.desktop.y;
    }
}

TEST(GameWindowSizeTest, F11AndAltEnterSwitchModes)
{
    // The flags after the code are alt, control, shift and system, so only alt varies in these
    // checks.
    const auto key = [](sf::Keyboard::Key code, bool alt) { return sf::Event::KeyEvent {code, alt, false, false, false}; };
    EXPECT_TRUE(GameWindow::isSwitchKey(key(sf::Keyboard::F11, false)));
    EXPECT_TRUE(GameWindow::isSwitchKey(key(sf::Keyboard::F11, true)));
    EXPECT_TRUE(GameWindow::isSwitchKey(key(sf::Keyboard::Enter, true)));
    EXPECT_FALSE(GameWindow::isSwitchKey(key(sf::Keyboard::Enter, false)));
    EXPECT_FALSE(GameWindow::isSwitchKey(key(sf::Keyboard::F10, false)));
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetGame(); }
    void TearDown() override
    {
        // The window belongs to RenderManager and outlives the fixture, so destroying the fixture
        // would not close it.
        window.close();
        test::resetGame();
    }

    static sf::Event keyPress(sf::Keyboard::Key code, bool alt = false)
    {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = {code, alt, false, false, false};
        return event;
    }

    /// A press of a switch key as the event loop hands it on, then the frames after it until
    /// the taps count as over.
    static void press(GameWindow& screen, const sf::Event& event)
    {
        screen.handleEvent(event);
        tapsEnd(screen);
    }
    // One second is longer than the pause that ends a run of taps; the 30 ms between the quick
    // taps below is not. With no tap waiting, a call must change nothing.
    static void tapsEnd(GameWindow& screen)
    {
        TimeSource::advance(sf::seconds(1.f));
        screen.switchWhenTapsEnd();
    }

    // A switch has to reopen this very object, because others hold its address, as InputManager
    // does after setWindow.
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    GameWindow screen;
};

TEST_F(GameWindowTest, OpensFullScreenAtTheDesktopsModeOrAWindowAtItsSize)
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    ASSERT_TRUE(screen.open(true));
    EXPECT_TRUE(screen.isFullScreen());
    EXPECT_EQ(window.getSize(), sf::Vector2u(desktop.width, desktop.height));

    // The second open replaces the full-screen window directly, with no close in between.
    ASSERT_TRUE(screen.open(false));
    EXPECT_FALSE(screen.isFullScreen());
    EXPECT_EQ(window.getSize(), GameWindow::windowedSize({desktop.width, desktop.height}));
}

TEST_F(GameWindowTest, SwitchingKeepsTheWindowObjectItsTexturesAndTheShownAreaAndReleasesHeldKeys)
{
    ASSERT_TRUE(screen.open(false));
    InputManager& input = InputManager::getInstance();
    input.setWindow(window);
    input.bind(ActionName::Up, sf::Keyboard::W);
    // 403.2 by 226.8 is 0.21 of the 1920 by 1080 design area, so it has the same 16:9 shape but
    // cannot be mistaken for the full view if a switch were to reset it.
    const sf::View area(sf::Vector2f(300.f, 200.f), sf::Vector2f(403.2f, 226.8f));
    window.setView(DesignSpace::fittedView(area, window.getSize()));
    sf::Image green;
    green.create(4, 4, sf::Color::Green);
    sf::Texture picture;
    ASSERT_TRUE(picture.loadFromImage(green));
    input.setKeyDown(sf::Keyboard::W, true);

    // F11 goes first, from the window to full screen, and Alt+Enter then leads back, so both keys
    // and both directions are covered.
    for (const bool alt : {false, true}) {
        const bool wasFullScreen = screen.isFullScreen();
        press(screen, keyPress(alt ? sf::Keyboard::Enter : sf::Keyboard::F11, alt));
        ASSERT_TRUE(window.isOpen());
        EXPECT_NE(screen.isFullScreen(), wasFullScreen);
        EXPECT_EQ(input.getWindow(), &window);
        EXPECT_FALSE(input.isKeyDown(ActionName::Up, 1));
        EXPECT_EQ(window.getView().getSize(), area.getSize());
        EXPECT_EQ(window.getView().getCenter(), area.getCenter());
        // Size and centre of the view stay as they were, but the viewport depends on the window's
        // size and has to be worked out again for the new one.
        EXPECT_EQ(window.getView().getViewport(), DesignSpace::viewport(window.getSize()));
        // Holds W again, so that the next switch also has a key to release.
        input.setKeyDown(sf::Keyboard::W, true);
    }

    // The texture made before the switches still draws.
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(4, 4));
    // With black underneath, a green pixel can only come from the picture.
    target.clear(sf::Color::Black);
    target.draw(sf::Sprite(picture));
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(1, 1), sf::Color::Green);
}

TEST_F(GameWindowTest, QuickTapsAllCountAndAreAnsweredWithOneSwitchOnceTheyAreOver)
{
    ASSERT_TRUE(screen.open(false));
    sf::Event release = keyPress(sf::Keyboard::F11);
    release.type = sf::Event::KeyReleased;
    // Each round starts in the mode the last one left: full screen after 1 tap, still so after 2,
    // a window after 3, still so after 4, full screen after 7.
    for (const unsigned taps : {1u, 2u, 3u, 4u, 7u}) {
        SCOPED_TRACE(std::to_string(taps) + " taps");
        const bool wasFullScreen = screen.isFullScreen();
        // The handle changes when the window is made anew, so it reveals a switch even if the mode
        // ends up the same.
        const sf::WindowHandle before = window.getSystemHandle();
        // 30 ms apart, as the frames that see them run on: no new window while they come.
        for (unsigned tap = 0; tap < taps; ++tap) {
            // Both switch keys add to the same run of taps. The longest run lasts 7 * 30 = 210 ms,
            // and still no switch may come before it is over.
            screen.handleEvent(tap % 2 == 0 ? keyPress(sf::Keyboard::F11) : keyPress(sf::Keyboard::Enter, true));
            screen.handleEvent(release);
            TimeSource::advance(sf::milliseconds(30));
            screen.switchWhenTapsEnd();
            ASSERT_EQ(window.getSystemHandle(), before) << "a switch came while the taps went on";
        }
        tapsEnd(screen);
        // The inequality acts as an exclusive or: an odd count flips the mode, an even one leaves
        // it.
        EXPECT_EQ(screen.isFullScreen(), wasFullScreen != (taps % 2 == 1));
        EXPECT_EQ(window.getSystemHandle() != before, taps % 2 == 1) << "an even number made a new window";
        tapsEnd(screen);
        EXPECT_EQ(screen.isFullScreen(), wasFullScreen != (taps % 2 == 1)) << "the taps were answered twice";
    }
}

TEST_F(GameWindowTest, TheFocusEventsOfASwitchUpToTheNewWindowsFirstGainAreItsOwn)
{
    const auto event = [](sf::Event::EventType type) {
        sf::Event made;
        made.type = type;
        return made;
    };
    const sf::Event::EventType lost = sf::Event::LostFocus;
    const sf::Event::EventType gained = sf::Event::GainedFocus;
    const sf::Event::EventType key = sf::Event::KeyPressed;
    // Each flag in own answers the event at the same index. After a switch, focus changes count as
    // its own up to and including the first gain, so lost, gained, lost, gained gives true, true,
    // false, false. A key event is not a focus change and does not end the wait either.
    const struct {
        const char* name;
        bool switched;
        std::vector<sf::Event::EventType> events;
        std::vector<bool> own;
    } cases[] = {
        {"no switch", false, {lost, gained, lost}, {false, false, false}},
        {"into full screen, which takes the keyboard", true, {lost, gained, lost, gained}, {true, true, false, false}},
        {"into a window", true, {gained, lost, gained}, {true, false, false}},
        {"other events meanwhile", true, {key, lost, key, gained, key}, {false, true, false, true, false}},
    };
    for (const auto& c : cases) {
        // A new object per case, so that no case inherits a wait for focus from the one before.
        GameWindow fresh;
        ASSERT_TRUE(fresh.open(false));
        if (c.switched)
            press(fresh, keyPress(sf::Keyboard::F11));
        std::vector<bool> own;
        for (const sf::Event::EventType type : c.events)
            own.push_back(fresh.isOwnFocusChange(event(type)));
        EXPECT_EQ(own, c.own) << c.name;
    }
}

TEST_F(GameWindowTest, AResizeFitsTheShownAreaIntoTheNewSizeAndOtherKeysChangeNothing)
{
    ASSERT_TRUE(screen.open(false));
    window.setView(DesignSpace::view(window.getSize()));
    window.setSize({1000, 700});
    // The event is built by hand because no event loop runs here to deliver the one setSize
    // causes.
    sf::Event resized;
    resized.type = sf::Event::Resized;
    resized.size = {1000, 700};
    screen.handleEvent(resized);
    EXPECT_EQ(window.getView().getViewport(), DesignSpace::viewport({1000, 700}));
    EXPECT_EQ(window.getView().getSize(), sf::Vector2f(1920.f, 1080.f));

    // The near misses: Enter without Alt, and Alt with a key other than Enter.
    press(screen, keyPress(sf::Keyboard::Enter));
    press(screen, keyPress(sf::Keyboard::F10, true));
    EXPECT_FALSE(screen.isFullScreen());
}

TEST_F(GameWindowTest, TheModeSwitchedToAndASizeThePlayerSettledOnAreKeptAndTheWindowComesBackAtThatSize)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "peaflare-window-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs the string's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    PlayerSettings& settings = PlayerSettings::getInstance();
    settings.load(SettingsFile(folder));
    settings.setFollower([this](const Settings& inEffect) { screen.follow(inEffect); });
    // Reads the file afresh on each call, so it shows what was written, not what PlayerSettings
    // holds in memory.
    const auto storedSize = [&] { return SettingsFile(folder).load().windowSize; };
    // As the game starts with --window.
    ASSERT_TRUE(screen.open(false));
    SettingsOverrides windowed;
    windowed.fullscreen = false;
    settings.setOverrides(windowed);
    sf::Event resized;
    resized.type = sf::Event::Resized;
    for (const sf::Vector2u size : {sf::Vector2u(900, 500), sf::Vector2u(1000, 700)}) {
        window.setSize(size);
        resized.size = {size.x, size.y};
        screen.handleEvent(resized);
        screen.keepSettledSize(false);
        TimeSource::advance(sf::seconds(0.1f));
    }
    EXPECT_EQ(storedSize(), sf::Vector2u(1280, 720)) << "a size was kept while the edge was still being dragged";
    TimeSource::advance(sf::seconds(1.f));
    screen.keepSettledSize(false);
    EXPECT_EQ(storedSize(), sf::Vector2u(1000, 700));
    EXPECT_EQ(settings.get().windowSize, sf::Vector2u(1000, 700));

    press(screen, keyPress(sf::Keyboard::F11));
    ASSERT_TRUE(screen.isFullScreen());
    EXPECT_TRUE(SettingsFile(folder).load().fullscreen);
    // This event still carries 1000 by 700. Neither it nor the keep call made in full screen may
    // replace the size the window returns to.
    screen.handleEvent(resized);
    screen.keepSettledSize(true);
    press(screen, keyPress(sf::Keyboard::F11));
    ASSERT_FALSE(screen.isFullScreen());
    EXPECT_FALSE(SettingsFile(folder).load().fullscreen);
    EXPECT_EQ(window.getSize(), sf::Vector2u(1000, 700)) << "the window did not come back at the player's size";

    // Here the setting leads and the window follows through the follower set above, at once, with
    // no key and no wait for taps.
    settings.change([](Settings& s) { s.fullscreen = true; });
    EXPECT_TRUE(screen.isFullScreen()) << "a change of the setting did not reach the window";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}
}
