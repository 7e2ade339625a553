/*
 * Checks the words the game's screens show: that they fit their boxes, stay tall enough to read,
 * and appear in the chosen language with the keys and buttons in use. The screens are asked for
 * their lines as plain data, so the tests measure text against a font and compare strings without
 * drawing a frame. Language, text size, bindings and last used device are shared state, which the
 * lines are built from. So each test sets that state first and asks for the lines afterwards, and
 * the fixture restores most of it between tests.
 */
#include "app/ActionNames.hpp"
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "game/Game.hpp"
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PadEvent.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "states/EndState.hpp"
#include "states/Hints.hpp"
#include "states/HowToPlay.hpp"
#include "states/LevelSelectState.hpp"
#include "states/LossNotice.hpp"
#include "states/MenuState.hpp"
#include "states/OptionsPanel.hpp"
#include "states/PauseMenu.hpp"
#include "states/PlayHud.hpp"
#include "states/ScreenKit.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace loam {
namespace {

// Starts each test from the game's own bindings and leaves English, default settings and no
// bindings behind. The last used device is not restored here, so a test that calls usePad(true)
// must call usePad(false) itself.
class ScreenWordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The input manager is one object for the whole process, so bindings an earlier test left
        // are dropped before the defaults go in; otherwise the key names on the screens could
        // depend on test order.
        InputManager::getInstance().clearBindings();
        Game::bindActions();
    }
    void TearDown() override
    {
        // Undoes the text size that the fitting test changes. gtest runs TearDown after a failed
        // ASSERT too, so a test that stops halfway still hands on clean state.
        PlayerSettings::getInstance().reset();
        Translation::setLanguage("en");
        InputManager::getInstance().clearBindings();
    }

    // Keeps the order of the lines and any duplicates, so the result can be searched or compared
    // by position.
    static std::vector<std::string> texts(const std::vector<ScreenLine>& lines)
    {
        std::vector<std::string> all;
        for (const ScreenLine& line : lines)
            all.push_back(line.text);
        return all;
    }
    /// The longest of the shipped gardens' titles in the current language.
    static std::string longestTitle()
    {
        // Length is counted in bytes of the string, not in drawn width. Of equally long titles the
        // first stays, and with no gardens the result is empty.
        std::string longest;
        for (const auto& garden : LevelSelectState::readGardens({}, 0))
            if (garden.title.size() > longest.size())
                longest = garden.title;
        return longest;
    }
    // True only if one line equals the text exactly; a part of a line does not count. That is what
    // lets a test look for a one-letter key name such as "E" without matching longer words.
    static bool shows(const std::vector<ScreenLine>& lines, const std::string& text)
    {
        const auto all = texts(lines);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

/// Where a line's letters lie in the design space: from the top of its capitals to below its
/// descenders, at the size it is written.
sf::FloatRect letters(const ScreenLine& line, unsigned writtenSize)
{
    // A centred line's x is its middle, any other line's x is its left edge: a centred line at x
    // 400 that is 300 wide starts at 250. The width is the room the line is given, not the
    // measured text, so the box is the same in any language.
    const float left = line.look.centred ? line.at.x - line.width / 2.f : line.at.x;
    return {left, line.at.y, line.width, 0.9f * static_cast<float>(writtenSize)};
}

// Whether inner lies within box on all four sides; touching edges count as inside.
bool holds(const sf::FloatRect& box, const sf::FloatRect& inner)
{
    // Half a unit of tolerance on each side absorbs float rounding: with a box starting at 100, an
    // inner edge at 99.5 passes and one at 99.4 fails.
    constexpr float slack = 0.5f;
    return inner.left >= box.left - slack && inner.top >= box.top - slack
        && inner.left + inner.width <= box.left + box.width + slack
        && inner.top + inner.height <= box.top + box.height + slack;
}

// Formats a rectangle as (left, top, width x height) for failure messages.
std::string shown(const sf::FloatRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + " x "
        + std::to_string(r.height) + ")";
}

// One screen's case for the fitting test; the name goes into the failure trace.
struct ScreenLines {
    std::string screen;
    std::vector<ScreenLine> lines;
    /// The box every line of the screen lies in.
    sf::FloatRect box;
};

/// Makes the pad the device last used, as a press of its button does, or the keys, as a key press does.
void usePad(bool pad)
{
    // A full press and release is sent through the same handlers as real input, so no button or
    // key is left held down.
    InputManager& input = InputManager::getInstance();
    if (pad) {
        PadEvent press;
        press.button = PadButton::South;
        input.handlePad(press);
        press.kind = PadEvent::Kind::ButtonUp;
        input.handlePad(press);
    } else {
        sf::Event key {};
        key.type = sf::Event::KeyPressed;
        key.key.code = sf::Keyboard::W;
        input.handleEvent(key);
        key.type = sf::Event::KeyReleased;
        input.handleEvent(key);
    }
    // Only the change of device is wanted. The press itself is dropped so that it can't be taken
    // for a player's action later.
    input.forgetPresses();
}

// Goes through text size, then language, then screen, then line, with a trace at each level so a
// failure names the exact combination. The screens are rebuilt inside the language loop because
// their lines depend on both outer choices.
TEST_F(ScreenWordsTest, EveryScreensWordsFitTheirPanelsInEveryLanguageAtEveryTextSize)
{
    // The widest numbers a long game on a big level shows.
    HudNumbers numbers;
    numbers.seconds = 9999;
    numbers.plantsLeft = numbers.plants = 888;
    numbers.plantsNeeded = 444;
    numbers.charges = numbers.capacity = 88;
    PlayHud hud;
    hud.show(numbers);
    RecordBook longGame;
    longGame["game.tmj"].best = GameRecord {99999, "2026-12-20T10:00:00Z", "game.tmj"};
    const sf::FloatRect wholeScreen(0.f, 0.f, DesignSpace::width, DesignSpace::height);

    for (const TextSize textSize : {TextSize::Normal, TextSize::Large, TextSize::Largest}) {
        SCOPED_TRACE("text size " + std::to_string(ScreenText::textScale(textSize)));
        PlayerSettings::getInstance().change([textSize](Settings& settings) { settings.textSize = textSize; });
        for (const auto& language : Translation::languages()) {
            SCOPED_TRACE(language.code);
            Translation::setLanguage(language.code);
            // Without this check, a language that failed to load would leave another one's words
            // being measured under the wrong name.
            ASSERT_EQ(Translation::current(), language.code);
            const auto file = FontLookup::forLanguage(language.code);
            // Stops the test before the optional is dereferenced below.
            ASSERT_TRUE(file.has_value());
            sf::Font font;
            ASSERT_TRUE(font.loadFromFile(GameFolder::resolve(*file)));
            // The start screen breaks its long lines in the font it writes them in.
            AssetManager::getInstance().loadFont(FontKey::Text, *file);

            // The notice words one loss and several differently, so both are measured: 888 down to
            // 887 is one plant lost, 888 down to 1 is 887 lost.
            LossNotice oneLost;
            oneLost.start(888);
            oneLost.update(887);
            LossNotice manyLost;
            manyLost.start(888);
            manyLost.update(1);

            OptionsPanel options;
            OptionsPanel controls;
            controls.showPage(OptionsPanel::Page::Controls);
            // A scrolling page shows other rows at its end than at its start, so each page is also
            // opened at its last row.
            OptionsPanel controlsEnd;
            controlsEnd.showPage(OptionsPanel::Page::Controls, OptionsPanel::controlsBackRow());
            OptionsPanel optionsEnd;
            optionsEnd.showPage(OptionsPanel::Page::Main, OptionsPanel::BackRow);
            std::vector<ScreenLines> screens = {
                {"options", options.lines(), options.area()},
                {"options scrolled to their end", optionsEnd.lines(), optionsEnd.area()},
                {"controls", controls.lines(), controls.area()},
                {"controls scrolled to their end", controlsEnd.lines(), controlsEnd.area()},
                {"start screen", MenuState().lines(), wholeScreen},
                {"how to play", HowToPlay::lines(&font), HowToPlay::area()},
                {"end screen", EndState().lines(), wholeScreen},
                {"play strip", hud.stripLines(), PlayHud::stripArea()},
                {"pause panel", PauseMenu::lines(), PauseMenu::area()},
                {"choice of garden", LevelSelectState::lines(LevelSelectState::readGardens(longGame, 0)), wholeScreen},
                {"start screen's best",
                    {MenuState::bestScreenLine(
                        ScreenKit::bestLineIn(longestTitle(), longGame["game.tmj"].best->seconds))},
                    wholeScreen},
                {"notice of one plant lost", oneLost.lines(), LossNotice::area()},
                {"notice of many plants lost", manyLost.lines(), LossNotice::area()},
            };
            // Once the pad speaks, the panel and the hints name its buttons, longer than keys.
            for (const bool pad : {false, true}) {
                // Must come before the lines below are built, since their key or button names
                // follow the device last used.
                usePad(pad);
                const std::string by = pad ? ", by pad" : "";
                for (const Hints::Hint hint : {Hints::Hint::Pet, Hints::Hint::Refill, Hints::Hint::Axe, Hints::Hint::Grief})
                    screens.push_back({"the hint " + Hints::nameOf(hint) + by, Hints::lines(hint, Hints::place({})), Hints::place({})});
                screens.push_back({"how to play" + by, HowToPlay::lines(&font), HowToPlay::area()});
            }
            // Back to the keys, so the next language's first batch of screens is built with key
            // names again.
            usePad(false);
            for (const auto& screen : screens) {
                SCOPED_TRACE(screen.screen);
                // A screen with no lines would pass the loop below without checking anything.
                ASSERT_FALSE(screen.lines.empty());
                EXPECT_TRUE(holds(wholeScreen, screen.box)) << shown(screen.box);
                for (const ScreenLine& line : screen.lines) {
                    EXPECT_GE(line.size, ScreenText::kSmallestSize) << line.text;
                    // The size the line is really drawn at, which may be smaller than it asks for;
                    // 0 means it is too wide even at the smallest allowed size.
                    const unsigned written = ScreenText::fittingSize(font, line);
                    EXPECT_NE(written, 0u) << "\"" << line.text << "\" is wider than its " << line.width
                                           << " px at " << ScreenText::sized(ScreenText::kSmallestSize) << " px";
                    // Checks the height as well as the width: a line written at size 30 takes 27
                    // units down from its top, and these must end inside the screen's box.
                    EXPECT_TRUE(holds(screen.box, letters(line, written)))
                        << "\"" << line.text << "\" at " << shown(letters(line, written)) << " outside "
                        << shown(screen.box);
                }
            }
            EXPECT_TRUE(holds(wholeScreen, LossNotice::area())) << shown(LossNotice::area());
            // The hint about a lost plant comes with the notice of it, beside the strip.
            EXPECT_FALSE(Hints::place({}).intersects(LossNotice::area())) << shown(Hints::place({}));
            // The hint must leave the strip readable too, as both can be on screen during play.
            EXPECT_FALSE(Hints::place({}).intersects(PlayHud::stripArea())) << shown(Hints::place({}));
            // A row of zero width takes up no place on the panel and is let through; the others
            // must lie inside it.
            for (const sf::FloatRect& row : options.rowAreas())
                EXPECT_TRUE(row.width == 0.f || holds(options.area(), row)) << shown(row);
            for (const sf::FloatRect& button : PauseMenu::buttonAreas())
                EXPECT_TRUE(holds(PauseMenu::area(), button)) << shown(button);
        }
    }
}

// At the "normal" text size on a 1280 x 800 screen the smallest line's capitals stand 12 px tall,
// in every language's font.
TEST_F(ScreenWordsTest, TheSmallestLinesCapitalsStandTwelvePixelsTallOnA1280By800Screen)
{
    // The smaller of the two ratios is the one at which the whole design space still fits on the
    // screen.
    const float scale = std::min(1280.f / DesignSpace::width, 800.f / DesignSpace::height);
    // Glyphs are rasterised at whole pixel sizes, so the scaled size is rounded to the nearest
    // one.
    const auto pixels = static_cast<unsigned>(std::lround(ScreenText::kSmallestSize * scale));
    for (const auto& language : Translation::languages()) {
        SCOPED_TRACE(language.code);
        const auto file = FontLookup::forLanguage(language.code);
        ASSERT_TRUE(file.has_value());
        sf::Font font;
        ASSERT_TRUE(font.loadFromFile(GameFolder::resolve(*file)));
        // An H has a flat top and bottom, so its bounds give the height of the capitals without
        // the overshoot of round letters.
        EXPECT_GE(font.getGlyph('H', pixels, false).bounds.height, 12.f) << pixels << " px";
    }
}

// Switches to German and back to English in one test, which also shows that the words are looked
// up when the lines are asked for and not kept from an earlier language.
TEST_F(ScreenWordsTest, TheScreensSpeakTheChosenLanguage)
{
    Translation::setLanguage("de");
    EXPECT_TRUE(shows(MenuState().lines(), "Spielen"));
    EXPECT_TRUE(shows(MenuState().lines(), "Optionen"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Zum Startbildschirm"));
    EXPECT_TRUE(shows(HowToPlay::lines(), "Leertaste")) << "the key's name is translated too";
    EXPECT_TRUE(shows(EndState().lines(), "Der Garten ist verloren"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Weiter (P)"));
    const auto gardens = LevelSelectState::lines(LevelSelectState::readGardens({}, 0));
    EXPECT_TRUE(shows(gardens, "Der Küchengarten")) << "a level's title is translated";
    EXPECT_TRUE(shows(gardens, "Noch nicht gespielt"));
    Translation::setLanguage("en");
    EXPECT_TRUE(shows(MenuState().lines(), "Play"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Resume (P)"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Options"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Quit to the start screen"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Esc quits"));
}

// The controls page in the player's words, the pad's buttons too, and the axe's click as the
// start screen names it; the phrasings each language's players would use.
TEST_F(ScreenWordsTest, TheControlsPageNamesEveryBindingInThePlayersLanguage)
{
    // The expected row texts read action, then keys, then pad controls, parted by bars, with
    // alternatives parted by slashes.
    const struct {
        const char* language;
        std::string walkUp;
        std::string axe;
        std::string reset;
        std::string quits;
        /// How to play's walking row once the pad speaks.
        std::string walkByPad;
    } cases[] = {
        {"en", "Walk up | W / Up | D-pad up / Left stick", "Swing the axe | Left click / F | B", "Reset to defaults",
            "Esc quits", "D-pad"},
        {"de", "Nach oben gehen | W / Hoch | Steuerkreuz hoch / Linker Stick", "Axt schwingen | Linksklick / F | B",
            "Standard wiederherstellen", "Esc beendet", "Steuerkreuz"},
        {"ru", "Идти вверх | W / Вверх | Крестовина вверх / Левый стик", "Взмах топором | Левый щелчок / F | B",
            "Сбросить", "Esc — выход", "Крестовина"},
        {"zh_CN", "向上走 | W / 上 | 十字键上 / 左摇杆", "挥斧头 | 鼠标左键 / F | B", "恢复默认", "Esc退出", "十字键"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Translation::setLanguage(c.language);
        OptionsPanel controls;
        controls.showPage(OptionsPanel::Page::Controls);
        const std::vector<std::string> rows = controls.rowTexts();
        // Finds a row by its action's place in Bindings::actions(), so the test relies on the
        // controls page listing the actions first and in that same order.
        const auto row = [&](const char* action) {
            const auto& actions = Bindings::actions();
            return rows.at(static_cast<std::size_t>(std::find(actions.begin(), actions.end(), action) - actions.begin()));
        };
        EXPECT_EQ(row(ActionName::Up), c.walkUp);
        EXPECT_EQ(row(ActionName::Axe), c.axe);
        EXPECT_EQ(rows.at(OptionsPanel::resetRow()), c.reset);
        EXPECT_TRUE(shows(PauseMenu::lines(), c.quits)) << c.quits;
        // The walking row is asked for anew after the switch, since lines built before it would
        // still name the keys.
        usePad(true);
        EXPECT_TRUE(shows(HowToPlay::lines(), c.walkByPad)) << c.walkByPad;
        EXPECT_EQ(controls.rowTexts().at(0), c.walkUp) << "the keys' column names the keys, whichever device speaks";
        // The next language's pass expects the keys to be the device in use when it starts.
        usePad(false);
    }
}

// Reads the panel with the default bindings, then rebinds and reads it again, so a hard-coded key
// name would fail the second half.
TEST_F(ScreenWordsTest, TheHowToPlayPanelListsTheKeysActuallyBound)
{
    const auto rows = texts(HowToPlay::lines());
    for (const char* expected : {"How to play", "W A S D", "or the arrow keys", "E", "Space", "Left click / F", "P", "M",
             "Esc", "Keep them happy, or they go bang!"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;

    InputManager& input = InputManager::getInstance();
    // Pet moves from E to Q, so E has to vanish from the panel as well as Q appear.
    input.bind(ActionName::Pet, sf::Keyboard::Q);
    input.bind(ActionName::Up, sf::Keyboard::I);
    // Replaces only the up arrow. The short wording "or the arrow keys" holds only while all four
    // alternatives are arrows, so the row must now spell out each key.
    input.bindAlternative(ActionName::Up, sf::Keyboard::Numpad8);
    input.bind(ActionName::Mute, sf::Keyboard::F2);
    const auto rebound = HowToPlay::lines();
    EXPECT_TRUE(shows(rebound, "Q"));
    EXPECT_FALSE(shows(rebound, "E"));
    EXPECT_TRUE(shows(rebound, "I A S D"));
    EXPECT_TRUE(shows(rebound, "or Keypad 8 Left Down Right")) << "not all arrows: each is named";
    EXPECT_TRUE(shows(rebound, "F2"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Resume (P)"));
    // The pause panel's label follows the binding as well: P in the line above, Space after this.
    input.bind(ActionName::Pause, sf::Keyboard::Space);
    EXPECT_TRUE(shows(PauseMenu::lines(), "Resume (Space)"));
}

}
}
