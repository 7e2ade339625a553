/*
 * Works the start screen's options panel with simulated keys and a virtual pad, and checks that a
 * choice both takes effect and is saved. Choices are read back from PlayerSettings, from a fresh
 * read of the settings file in the test's own folder, and from the parts of the game that obey
 * them, such as InputManager, Translation and AudioManager. The helpers move the focus by taps,
 * one row at a time, so a test goes through the same steps as a player. SettingsWaysTest puts
 * several ways of changing a setting through one common check.
 */
#include "app/ActionNames.hpp"
#include "app/AudioManager.hpp"
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/SettingsFile.hpp"
#include "app/StateNames.hpp"
#include "platform/Translation.hpp"
#include "states/OptionsPanel.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/VirtualPad.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <optional>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// The start screen with the player's settings kept in a folder of the test's
/// own, as --config-dir keeps them, and a pad plugged in.
class OptionsScenarioTest : public test::PlayScenarioFixture {
protected:
    // The order counts: the base fixture comes first, then the settings are loaded from the new
    // folder, then the bindings are applied from them, and the menu is entered last, with all of
    // that in place.
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        // mkdtemp writes the unique name over the six X in place, so the pattern has to be a
        // string that can be changed.
        std::string pattern = (fs::temp_directory_path() / "peaflare-options-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The folder was made just now and has no settings file, so a test starts from the
        // settings that a first start would have.
        PlayerSettings::getInstance().load(SettingsFile(folder));
        PlayerSettings::getInstance().setOverrides({});
        // Gives the input the bindings of these settings, in place of any an earlier test has
        // left.
        Game::applyBindings(PlayerSettings::getInstance().get());
        enter(StateName::Menu);
        ASSERT_TRUE(pads.isOpen());
    }
    // The language is shared by the whole process and some tests change it, so it goes back to
    // English for those that follow. The folder goes last, and an error in removing it is ignored
    // instead of thrown.
    void TearDown() override
    {
        Translation::setLanguage("en");
        PlayScenarioFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// The settings as the next start reads them from the file.
    Settings nextStart() const { return SettingsFile(folder).load(); }
    nlohmann::json fileJson() const
    {
        std::ifstream in(folder / SettingsFile::fileName);
        // The last argument turns exceptions off, so a missing or broken file gives a discarded
        // value and fails the test's comparison instead of throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }

    // Read through the menu, which owns the panel, so it shows the state the player would see.
    const OptionsPanel& panel() const { return menu->options(); }

    // Press and release are both queued before the one frame runs, so the game gets the whole tap
    // in that frame.
    static void tap(sf::Keyboard::Key key)
    {
        press(key);
        release(key);
        test::runFrames(1);
    }
    // Unlike a key tap this takes two frames, one with the button down and one with it up, so that
    // both states are seen.
    void tap(test::VirtualPad& pad, PadButton button)
    {
        pad.setButton(button, true);
        pads.frame();
        pad.setButton(button, false);
        pads.frame();
    }
    // To be called after a VirtualPad is created and before it is used; it waits until that many
    // pads have been found.
    bool plugged(std::size_t count) { return pads.waitForCount(count); }

    /// Opens the panel from the start screen with the keys: Down to Options, Return.
    void openByKeys()
    {
        tap(sf::Keyboard::Down);
        // A failed assertion in a helper leaves just the helper. The calling test is marked as
        // failed but runs on.
        ASSERT_EQ(menu->focusedButton(), MenuState::kOptionsButton);
        tap(sf::Keyboard::Enter);
        ASSERT_TRUE(panel().isOpen());
    }
    // One of the two loops does the work: from row 5 to row 2 it taps Up three times, and the
    // second loop has nothing to do. The panel must be open and the row must exist on its page,
    // since the loops end when the focus gets there.
    void focusByKeys(std::size_t row)
    {
        while (panel().focused() > row)
            tap(sf::Keyboard::Up);
        while (panel().focused() < row)
            tap(sf::Keyboard::Down);
    }
    // The same walk as focusByKeys, with the pad's directions, for tests that must not touch the
    // keyboard.
    void focusByPad(test::VirtualPad& pad, std::size_t row)
    {
        while (panel().focused() > row)
            tap(pad, PadButton::DpadUp);
        while (panel().focused() < row)
            tap(pad, PadButton::DpadDown);
    }

    // Named from the pattern once mkdtemp has filled it in, and removed with its contents in
    // TearDown.
    fs::path folder;
    test::TestPads pads;
};

// One row of the first page and the check that tells whether choosing it once has worked. A check
// has to be false before the choice, or it would prove nothing.
struct EntryCase {
    const char* name;
    std::size_t row;
    /// What one choice of the row (Return, A) leaves in effect, read from the settings.
    std::function<bool(const Settings&)> changed;
};

// Shared by the key test and the pad test, so both cover the same rows. The cases run one after
// another in one open panel, which works because each one looks at a different field.
const std::vector<EntryCase>& entryCases()
{
    static const std::vector<EntryCase> cases {
        {"music volume goes round to 0", OptionsPanel::MusicRow, [](const Settings& s) { return s.musicVolume == 0; }},
        {"effects volume", OptionsPanel::EffectsRow, [](const Settings& s) { return s.effectsVolume == 0; }},
        {"window", OptionsPanel::DisplayRow, [](const Settings& s) { return !s.fullscreen; }},
        {"petting toggles", OptionsPanel::PettingRow, [](const Settings& s) { return !s.holdToPet; }},
        {"refilling toggles", OptionsPanel::RefillingRow, [](const Settings& s) { return !s.holdToRefill; }},
        {"garden pace goes round to 50", OptionsPanel::PaceRow, [](const Settings& s) { return s.pace == 50; }},
        {"language", OptionsPanel::LanguageRow, [](const Settings& s) { return s.language == "en"; }},
        {"text size", OptionsPanel::TextSizeRow, [](const Settings& s) { return s.textSize == TextSize::Large; }},
        {"hints off", OptionsPanel::HintsRow, [](const Settings& s) { return !s.hints; }},
        {"screen shake and flashes off", OptionsPanel::MotionRow, [](const Settings& s) { return s.reducedMotion; }},
        {"captions on", OptionsPanel::CaptionsRow, [](const Settings& s) { return s.captions; }},
    };
    return cases;
}

// Chooses the rows in turn without closing the panel, looking after each at the settings in memory
// and at the file.
TEST_F(OptionsScenarioTest, EachEntryChangedByKeysIsInEffectAndReadAgainAtTheNextStart)
{
    openByKeys();
    for (const EntryCase& entry : entryCases()) {
        focusByKeys(entry.row);
        tap(sf::Keyboard::Enter);
        EXPECT_TRUE(entry.changed(PlayerSettings::getInstance().get())) << entry.name;
        // Reads the file anew, so a change kept in memory but not saved is caught here.
        EXPECT_TRUE(entry.changed(nextStart())) << entry.name << ": not written";
    }
    // In effect where the game reads them, not only in the file.
    EXPECT_FALSE(InputManager::getInstance().holdsToPet());
    EXPECT_FALSE(InputManager::getInstance().holdsToRefill());
    // The language row has been chosen by now, so the running translation must have followed the
    // setting.
    EXPECT_EQ(Translation::current(), "en");
}

// Opens the panel, changes the rows and leaves again without a single key, so a player with
// nothing but a pad can reach them all.
TEST_F(OptionsScenarioTest, EachEntryChangedByPadAloneIsWrittenToo)
{
    test::VirtualPad pad;
    ASSERT_TRUE(plugged(1));
    // The first step down from the top of the start screen lands on Options, as it does with the
    // keys.
    tap(pad, PadButton::DpadDown);
    ASSERT_EQ(menu->focusedButton(), MenuState::kOptionsButton);
    tap(pad, PadButton::South);
    ASSERT_TRUE(panel().isOpen());
    for (const EntryCase& entry : entryCases()) {
        focusByPad(pad, entry.row);
        tap(pad, PadButton::South);
        EXPECT_TRUE(entry.changed(nextStart())) << entry.name;
    }
    // Back by pad too, to the start screen as it was.
    focusByPad(pad, OptionsPanel::BackRow);
    tap(pad, PadButton::South);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_TRUE(current(menu));
    // The focus returns to the button that opened the panel, not to the top of the menu.
    EXPECT_EQ(menu->focusedButton(), MenuState::kOptionsButton);
}

// Walks both pages at three text sizes and checks after each step that the focused row has been
// scrolled into view.
TEST_F(OptionsScenarioTest, AtEveryTextSizeEveryRowOfBothPagesIsShownInThePanelWhenTheKeysFocusIt)
{
    // Goes through the first `rows` rows of the open page and leaves the focus on the last of
    // them, which the loop further down relies on.
    const auto everyRowShown = [&](std::size_t rows) {
        for (std::size_t row = 0; row < rows; ++row) {
            focusByKeys(row);
            // One rectangle per row, taken again after each move because the page may have
            // scrolled. A row that is scrolled out of view has no width.
            const std::vector<sf::FloatRect> areas = panel().rowAreas();
            const sf::FloatRect area = panel().area();
            const sf::FloatRect& focused = areas[row];
            // Two opposite corners inside the panel mean that the whole row is inside. SFML counts
            // the right and bottom edges as outside, so a row has to end before them.
            EXPECT_TRUE(focused.width > 0.f && area.contains(focused.left, focused.top)
                && area.contains(focused.left + focused.width, focused.top + focused.height))
                << "row " << row;
            const auto shown = std::count_if(
                areas.begin(), areas.end(), [](const sf::FloatRect& each) { return each.width > 0.f; });
            // If 8 rows fit, a page of 12 must show 8 and a page of 5 all 5, so neither gaps nor
            // half-filled views pass.
            EXPECT_EQ(static_cast<std::size_t>(shown), std::min(rows, panel().rowsShown())) << "row " << row;
        }
    };
    openByKeys();
    // The row itself steps the size up: normal, large, largest.
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        focusByKeys(OptionsPanel::ControlsRow);
        tap(sf::Keyboard::Enter);
        ASSERT_EQ(panel().page(), OptionsPanel::Page::Controls);
        // The back row is the last one of this page, so its index plus 1 is the number of rows.
        everyRowShown(OptionsPanel::controlsBackRow() + 1);
        // The walk has ended on the back row, so Enter leads to the first page again.
        tap(sf::Keyboard::Enter);
        ASSERT_EQ(panel().page(), OptionsPanel::Page::Main);
        everyRowShown(OptionsPanel::MainRows);
        focusByKeys(OptionsPanel::TextSizeRow);
        // Steps after the first and second round only, so the third is walked at the largest size
        // and the focus stays on the text size row for the checks below.
        if (size < 2)
            tap(sf::Keyboard::Right);
    }
    EXPECT_EQ(nextStart().textSize, TextSize::Largest);
    // Guards the test itself: if all rows fitted at the largest size, nothing above would have
    // scrolled.
    EXPECT_LT(panel().rowsShown(), static_cast<std::size_t>(OptionsPanel::MainRows))
        << "the largest words need no scrolling: the test shows nothing of it";
    tap(sf::Keyboard::Right);
    EXPECT_EQ(nextStart().textSize, TextSize::Normal) << "Right goes round from the largest";
    tap(sf::Keyboard::Left);
    EXPECT_EQ(nextStart().textSize, TextSize::Largest) << "Left goes round from the normal";
}

// Left and Right stop at the ends of the range, whereas Enter on the same rows goes round.
TEST_F(OptionsScenarioTest, TheVolumesStepByTenWithLeftAndRightAndTheEffectsAreHeardAtTheirNewLevel)
{
    openByKeys();
    focusByKeys(OptionsPanel::EffectsRow);
    tap(sf::Keyboard::Left);
    tap(sf::Keyboard::Left);
    // Two steps of ten down from 100.
    EXPECT_EQ(nextStart().effectsVolume, 80);
    ASSERT_NE(panel().levelSound().getBuffer(), nullptr);
    EXPECT_EQ(panel().levelSound().getStatus(), sf::Sound::Playing);
    // The sample sound has to play at the new level, as that is how the player judges the step.
    EXPECT_FLOAT_EQ(panel().levelSound().getVolume(), 80.f);
    tap(sf::Keyboard::Right);
    tap(sf::Keyboard::Right);
    tap(sf::Keyboard::Right);
    // From 80 the three taps give 90, 100 and 100 again; the last one neither exceeds the top nor
    // goes round to 0.
    EXPECT_EQ(nextStart().effectsVolume, 100) << "stepped past the top";

    // Taps that come within one frame are each a step.
    for (int step = 0; step < 3; ++step) {
        // No frame runs between these taps, so all six events wait for the one below. Handling one
        // step per frame would leave the volume at 90.
        press(sf::Keyboard::Left);
        release(sf::Keyboard::Left);
    }
    test::runFrames(1);
    EXPECT_EQ(nextStart().effectsVolume, 70) << "three taps in one frame";

    focusByKeys(OptionsPanel::MusicRow);
    // Ten steps take 100 down to 0 and two more must change nothing. The A key steps down here
    // just as Left does.
    for (int step = 0; step < 12; ++step)
        tap(sf::Keyboard::A);
    EXPECT_EQ(nextStart().musicVolume, 0) << "stepped past the bottom";
    // The running audio is asked too, since the file alone would not show that the music has gone
    // quiet.
    EXPECT_EQ(AudioManager::getInstance().getMusicVolume(), 0);
}

TEST_F(OptionsScenarioTest, ShowHintsAgainForgetsTheHintsSeenAndSaysSo)
{
    // Two hints are marked as seen first, so the empty list below is the work of the row and not
    // the state it started in.
    PlayerSettings::getInstance().change([](Settings& s) { s.hintsSeen = {"pet", "refill"}; });
    openByKeys();
    focusByKeys(OptionsPanel::HintsAgainRow);
    tap(sf::Keyboard::Enter);
    EXPECT_TRUE(nextStart().hintsSeen.empty());
    // The choice changes nothing else in view, so the panel has to tell the player that it was
    // taken.
    EXPECT_FALSE(panel().notice().empty());
}

// Follows a key from one action to another: in the running input, in the notice, in the file, and
// back again through the reset.
TEST_F(OptionsScenarioTest, AKeyChosenForAnActionIsMovedFromTheOneThatHadItAndKeptForTheNextStart)
{
    openByKeys();
    focusByKeys(OptionsPanel::ControlsRow);
    tap(sf::Keyboard::Enter);
    ASSERT_EQ(panel().page(), OptionsPanel::Page::Controls);
    const std::vector<std::string>& actions = Bindings::actions();
    // The rows of the controls page follow the order of Bindings::actions(), so an action's index
    // in that list is its row.
    const auto rowOf = [&](const std::string& action) {
        return static_cast<std::size_t>(std::find(actions.begin(), actions.end(), action) - actions.begin());
    };

    // Pet takes F from the axe.
    focusByKeys(rowOf(ActionName::Pet));
    tap(sf::Keyboard::Enter);
    // Choosing the row does not change the binding yet; the panel now waits for the next key and
    // knows which action it is for.
    ASSERT_EQ(panel().waitingFor(), std::optional<std::string>(ActionName::Pet));
    EXPECT_TRUE(menu->isWaitingForKey());
    tap(sf::Keyboard::F);
    EXPECT_FALSE(panel().isWaitingForKey());
    InputManager& input = InputManager::getInstance();
    // Petting has F and nothing else, so the new key replaces the earlier ones instead of joining
    // them.
    EXPECT_EQ(input.keysOf(ActionName::Pet), std::vector<int>({sf::Keyboard::F}));
    EXPECT_TRUE(input.keysOf(ActionName::Axe).empty());
    // The notice must name the action that has lost its key, or the player would find the axe dead
    // without knowing why.
    EXPECT_NE(panel().notice().find(OptionsPanel::actionName(ActionName::Axe)), std::string::npos) << panel().notice();

    // M, the mute key, while waiting is a key like any other: it does not mute.
    focusByKeys(rowOf(ActionName::Axe));
    tap(sf::Keyboard::Enter);
    tap(sf::Keyboard::M);
    // The key is taken by the panel alone. If it also reached the mute action, the sound would go
    // off while the player is choosing.
    EXPECT_FALSE(PlayerSettings::getInstance().get().muted);
    EXPECT_EQ(input.keysOf(ActionName::Axe), std::vector<int>({sf::Keyboard::M}));
    EXPECT_TRUE(input.keysOf(ActionName::Mute).empty());

    // The next start reads what was chosen, the moved keys included.
    const Settings next = nextStart();
    // The file keeps bindings in its own form, so they go through Bindings::read, and the
    // comparison is between the same key codes that the input uses.
    const Bindings read = Bindings::read(next.keys, next.pad);
    EXPECT_EQ(read.keys.at(ActionName::Pet), std::vector<int>({sf::Keyboard::F}));
    EXPECT_EQ(read.keys.at(ActionName::Axe), std::vector<int>({sf::Keyboard::M}));
    EXPECT_TRUE(read.keys.at(ActionName::Mute).empty());
    // The file holds the key's name and not its number.
    EXPECT_EQ(fileJson()["keys"]["pet"], nlohmann::json::array({"F"}));

    // Reset to defaults: in effect and in the file.
    focusByKeys(OptionsPanel::resetRow());
    tap(sf::Keyboard::Enter);
    // Pet and Mute had both changed, one by taking a key and one by losing it, so these two show
    // that the reset covers either case.
    EXPECT_EQ(input.keysOf(ActionName::Pet), Bindings::defaults().keys.at(ActionName::Pet));
    EXPECT_EQ(input.keysOf(ActionName::Mute), Bindings::defaults().keys.at(ActionName::Mute));
    // The whole table is compared, so an action that is not named here cannot stay changed in the
    // file.
    EXPECT_EQ(Bindings::read(nextStart().keys, nextStart().pad).keys, Bindings::defaults().keys);

    // Back to the first page, focused on Controls, then back to the start screen.
    focusByKeys(OptionsPanel::controlsBackRow());
    tap(sf::Keyboard::Enter);
    EXPECT_EQ(panel().page(), OptionsPanel::Page::Main);
    EXPECT_EQ(panel().focused(), static_cast<std::size_t>(OptionsPanel::ControlsRow));
}

// Escape has two meanings: it ends a wait for a key, and otherwise it asks the game to close. One
// long press must not do both.
TEST_F(OptionsScenarioTest, EscapeCancelsTheWaitForAKeyAndQuitsOnlyOtherwise)
{
    openByKeys();
    focusByKeys(OptionsPanel::ControlsRow);
    tap(sf::Keyboard::Enter);
    // The first Enter opened the controls page; this one chooses its top row, which is Up.
    tap(sf::Keyboard::Enter);
    ASSERT_EQ(panel().waitingFor(), std::optional<std::string>(ActionName::Up));
    // Kept for comparison, since a cancelled wait must leave the old keys as they were.
    const std::vector<int> before = InputManager::getInstance().keysOf(ActionName::Up);

    // Held long enough to repeat, then let go: neither the press, its repeat nor its release quits.
    press(sf::Keyboard::Escape);
    test::runFrames(1);
    // A second press without a release in between is how a held key repeats. The first press has
    // already ended the wait, so this one comes when Escape would normally quit.
    press(sf::Keyboard::Escape);
    release(sf::Keyboard::Escape);
    test::runFrames(1);
    EXPECT_FALSE(GameStateManager::getInstance().isCloseRequested());
    EXPECT_FALSE(panel().isWaitingForKey());
    EXPECT_EQ(InputManager::getInstance().keysOf(ActionName::Up), before);

    // A fresh press after the release, with nothing waiting, has its usual meaning again.
    tap(sf::Keyboard::Escape);
    EXPECT_TRUE(GameStateManager::getInstance().isCloseRequested());
}

// The pad's counterpart of the key test: one button nobody loses, then one that another action
// had.
TEST_F(OptionsScenarioTest, APadButtonChosenForAnActionIsMovedAndKept)
{
    test::VirtualPad pad;
    ASSERT_TRUE(plugged(1));
    tap(pad, PadButton::DpadDown);
    tap(pad, PadButton::South);
    focusByPad(pad, OptionsPanel::ControlsRow);
    tap(pad, PadButton::South);
    const std::vector<std::string>& actions = Bindings::actions();
    // As with the keys, the index among the actions is the row on the controls page.
    const auto axeRow
        = static_cast<std::size_t>(std::find(actions.begin(), actions.end(), ActionName::Axe) - actions.begin());
    focusByPad(pad, axeRow);
    // The A that chooses the row is not the button it waits for.
    tap(pad, PadButton::South);
    ASSERT_EQ(panel().waitingFor(), std::optional<std::string>(ActionName::Axe));
    // This is the first button pressed after the wait began, so it becomes the binding and takes
    // the place of the earlier ones.
    tap(pad, PadButton::North);
    EXPECT_FALSE(panel().isWaitingForKey());
    EXPECT_EQ(InputManager::getInstance().padButtonsOf(ActionName::Axe),
        std::vector<int>({static_cast<int>(PadButton::North)}));

    // A button another action had moves: X was petting's.
    tap(pad, PadButton::South);
    ASSERT_EQ(panel().waitingFor(), std::optional<std::string>(ActionName::Axe));
    tap(pad, PadButton::West);
    EXPECT_TRUE(InputManager::getInstance().padButtonsOf(ActionName::Pet).empty());
    EXPECT_NE(panel().notice().find(OptionsPanel::actionName(ActionName::Pet)), std::string::npos) << panel().notice();
    const Settings next = nextStart();
    EXPECT_EQ(Bindings::read(next.keys, next.pad).pad.at(ActionName::Axe),
        std::vector<int>({static_cast<int>(PadButton::West)}));
    // The loss is saved as well. Without it the next start could give the button to both actions.
    EXPECT_TRUE(Bindings::read(next.keys, next.pad).pad.at(ActionName::Pet).empty());
}

// Declared ahead because WayCase names it in a function type, while the class itself needs WayCase
// as its parameter.
class SettingsWaysTest;

/// One way a player changes a setting, with the options open: what the player does, what it
/// leaves in the settings, and how the player hears or sees it.
struct WayCase {
    const char* name;
    // Gets the fixture and the pad, and uses whichever of the two its way calls for.
    std::function<void(SettingsWaysTest&, test::VirtualPad&)> act;
    std::function<bool(const Settings&)> changed;
    // Takes no settings: it asks the running game, so a setting that is stored but not acted on
    // fails here.
    std::function<bool()> obeyed;
};

// GoogleTest finds this by the parameter's type and prints the name in its messages, instead of
// the bytes of the struct.
void PrintTo(const WayCase& way, std::ostream* out)
{
    *out << way.name;
}

// The cases are functions outside the class, so the helpers they call, which are protected in the
// base, are made public here.
class SettingsWaysTest : public OptionsScenarioTest, public ::testing::WithParamInterface<WayCase> {
public:
    using OptionsScenarioTest::focusByKeys;
    using OptionsScenarioTest::tap;
};

// Every way ends in the same place: the settings in effect, the file the next start reads, and
// what obeys them, which a later change of another setting leaves as it is.
TEST_P(SettingsWaysTest, AChangeIsInEffectWrittenAndOutlivesTheNextChange)
{
    const WayCase& way = GetParam();
    test::VirtualPad pad;
    // The pad is plugged in for all the ways, also those that use keys, so the cases start alike.
    ASSERT_TRUE(plugged(1));
    openByKeys();

    // Runs with the panel open and the focus where opening left it; a case that needs a certain
    // row goes there itself.
    way.act(*this, pad);
    EXPECT_TRUE(way.changed(PlayerSettings::getInstance().get())) << "not in effect";
    EXPECT_TRUE(way.changed(nextStart())) << "not written";
    EXPECT_TRUE(way.obeyed()) << "not heard or seen";

    // A step of another setting, as the player takes one next.
    focusByKeys(OptionsPanel::EffectsRow);
    tap(sf::Keyboard::Left);
    // None of the ways touches the effects volume, so one step from 100 gives 90. It also proves
    // that the second change was really saved before the first is looked at again.
    ASSERT_EQ(nextStart().effectsVolume, 90);
    EXPECT_TRUE(way.changed(PlayerSettings::getInstance().get())) << "undone by the next change";
    EXPECT_TRUE(way.changed(nextStart())) << "undone in the file by the next change";
    EXPECT_TRUE(way.obeyed()) << "no longer heard or seen after the next change";
}

/// The row focused by keys, then chosen by `key`.
WayCase rowCase(const char* name, std::size_t row, sf::Keyboard::Key key, std::function<bool(const Settings&)> changed,
    std::function<bool()> obeyed)
{
    // The row and the key are captured by value, because the case is run long after this function
    // has returned.
    return {name,
        [row, key](SettingsWaysTest& scenario, test::VirtualPad&) {
            scenario.focusByKeys(row);
            scenario.tap(key);
        },
        std::move(changed), std::move(obeyed)};
}

const auto isMuted = [](const Settings& s) { return s.muted; };
const auto soundIsOff = [] { return AudioManager::getInstance().isMuted(); };
// A function and not a stored code, so the list of languages is read when a check runs and not
// while the program is still starting up.
const auto lastLanguage = [] { return Translation::languages().back().code; };

// The last argument names the tests after their cases, so the names have to be unique and made of
// letters and digits alone.
INSTANTIATE_TEST_SUITE_P(EveryWay, SettingsWaysTest,
    ::testing::Values(
        WayCase {"M", [](SettingsWaysTest& scenario, test::VirtualPad&) { scenario.tap(sf::Keyboard::M); }, isMuted,
            soundIsOff},
        WayCase {"PadBack",
            [](SettingsWaysTest& scenario, test::VirtualPad& pad) { scenario.tap(pad, PadButton::Back); }, isMuted,
            soundIsOff},
        rowCase("MusicRow", OptionsPanel::MusicRow, sf::Keyboard::Enter,
            [](const Settings& s) { return s.musicVolume == 0; },
            [] { return AudioManager::getInstance().getMusicVolume() == 0; }),
        rowCase("PettingRow", OptionsPanel::PettingRow, sf::Keyboard::Enter,
            [](const Settings& s) { return !s.holdToPet; }, [] { return !InputManager::getInstance().holdsToPet(); }),
        // Left goes round to the last language, which is not the one the tests start in.
        rowCase("LanguageRow", OptionsPanel::LanguageRow, sf::Keyboard::Left,
            [](const Settings& s) { return s.language == lastLanguage(); },
            [] { return Translation::current() == lastLanguage(); })),
    [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

// The panel reports whether it has changed since it was last drawn, and this checks the flag both
// ways: clear when idle, set by a moved focus.
TEST_F(OptionsScenarioTest, APanelThatDoesNotChangeIsNotDrawnAgain)
{
    openByKeys();
    test::runFrames(2);
    EXPECT_FALSE(menu->hasChangedSinceDraw());
    // Not a tap, as that would run a whole frame, and the flag has to be read before the next
    // draw.
    press(sf::Keyboard::Down);
    release(sf::Keyboard::Down);
    // Updates the state without drawing it, which leaves the flag set for the check that follows.
    Game::updateState(kFrame);
    EXPECT_TRUE(menu->hasChangedSinceDraw()) << "the moved focus would not be drawn";
    // Drawing is what clears the flag, so the test draws by hand and looks once more.
    menu->draw();
    EXPECT_FALSE(menu->hasChangedSinceDraw());
}

}
}
