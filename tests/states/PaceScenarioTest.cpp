/*
 * Plays the shipped garden at 100, 75 and 50 % and checks that a game holds on to its starting
 * pace and that best times are kept apart by pace. choosePace writes the player's settings, which
 * a game takes up when Play is entered, so it has to be called before that. In the second test the
 * games build on one another: each end screen depends on the results before it, and the stored
 * bests are then read back through the record store, the choice of garden and the start screen.
 */
#include "app/PlayerSettings.hpp"
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// The shipped garden played at the garden paces, its records in a folder of the test's own.
class PaceScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "peaflare-pace-XXXXXX").string();
        // mkdtemp writes the folder's real name over the six X's, so it needs a string it may
        // change, and `folder` is set only afterwards. A new folder each time means no earlier
        // bests.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        LevelChoice::getInstance().chooseShipped("game.tmj");
    }
    void TearDown() override
    {
        PlayScenarioFixture::TearDown();
        std::error_code ignored;
        // With an error code given, a failed removal does not throw out of TearDown.
        fs::remove_all(folder, ignored);
    }

    static void choosePace(int pace)
    {
        PlayerSettings::getInstance().change([pace](Settings& settings) { settings.pace = pace; });
    }

    fs::path folder;
};

TEST_F(PaceScenarioTest, AGameKeepsThePaceItBeganAtAndTheStripSaysItWhenItIsNotTheFullOne)
{
    const struct {
        int pace;
        /// In the strip; "" for none.
        const char* shown;
    } cases[] = {{100, ""}, {75, "Pace 75 %"}, {50, "Pace 50 %"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pace);
        choosePace(c.pace);
        enter(StateName::Menu);
        enter(StateName::Play);
        test::runFrames(2);
        EXPECT_EQ(play->getPace(), c.pace);
        const std::string strip = play->getHud().text();
        // An empty text starts with its terminating zero, so the full pace takes the other branch.
        if (*c.shown) {
            EXPECT_NE(strip.find(c.shown), std::string::npos) << strip;
        } else {
            EXPECT_EQ(strip.find("Pace"), std::string::npos) << strip;
        }
        // Chosen in the pause menu's options, another pace is the next game's.
        choosePace(c.pace == 50 ? 100 : 50);
        // The setting now differs from the game's pace in each case, so a game that read it live
        // would show here.
        test::runFrames(1);
        EXPECT_EQ(play->getPace(), c.pace);
        EXPECT_EQ(play->getHud().text(), strip);
    }
}

TEST_F(PaceScenarioTest, EachPaceHasItsOwnBestOnTheEndScreenAndTheChoiceOfGarden)
{
    struct Game {
        int pace;
        int seconds;
        /// What the end screen says of the best.
        const char* best;
    };
    // Order matters. At 100 %, 40 s is the first best, 30 s leaves it standing and 50 s beats it;
    // at 50 %, 70 s falls short of 90 s, told as 1:30. Left at the end are 50, 90 and 20 s.
    const Game games[] = {
        {100, 40, "New best!"},
        {50, 90, "New best at 50 % pace!"},
        {100, 30, "Best: 40 s"},
        {50, 70, "Best at 50 % pace: 1:30"},
        {75, 20, "New best at 75 % pace!"},
        {100, 50, "New best!"},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(std::to_string(game.seconds) + " s at " + std::to_string(game.pace));
        choosePace(game.pace);
        playAndLose(game.seconds);
        EXPECT_EQ(end->getSecondsSurvived(), game.seconds);
        EXPECT_EQ(end->bestLine(), game.best);
    }
    EXPECT_EQ(RecordStore().load("game.tmj").best->seconds, 50);
    EXPECT_EQ(RecordStore().load("game.tmj", 50).best->seconds, 90);

    // The choice shows the bests of the pace the next game is played at.
    const struct {
        int pace;
        const char* line;
        /// The start screen's "Best in <title>..." from the title on.
        const char* onStart;
    } shown[] = {{100, "Best: 50 s", ": 50 s"}, {75, "Best at 75 % pace: 20 s", " at 75 % pace: 20 s"},
        {50, "Best at 50 % pace: 1:30", " at 50 % pace: 1:30"}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.pace);
        choosePace(s.pace);
        enter(StateName::Menu);
        enter(StateName::LevelSelect);
        const auto& gardens = levels->getGardens();
        const auto played = std::find_if(
            gardens.begin(), gardens.end(), [](const LevelSelectState::Garden& g) { return g.fileName == "game.tmj"; });
        // Checked before the iterator is dereferenced below.
        ASSERT_NE(played, gardens.end());
        EXPECT_EQ(LevelSelectState::recordLine(*played), s.line);
        for (const LevelSelectState::Garden& garden : gardens) {
            if (garden.fileName != "game.tmj") {
                // A best belongs to its garden as well as its pace, so the others stay unplayed.
                EXPECT_EQ(LevelSelectState::recordLine(garden), "Not played yet") << garden.fileName;
            }
        }
        // And the start screen the best of the garden it opens on, at that pace.
        enter(StateName::Menu);
        const std::string best = menu->bestLine();
        // A shorter line would make the subtraction below wrap round, and substr would throw.
        ASSERT_GE(best.size(), std::string(s.onStart).size());
        // Compares only the end, as the title comes before it: ": 50 s" has 6 characters, so a
        // line of 20 is cut from 14.
        EXPECT_EQ(best.substr(best.size() - std::string(s.onStart).size()), s.onStart) << best;
        // Needed because ": 50 s" would also match the end of a line that names a pace; the word
        // must be missing at 100 % and present otherwise.
        EXPECT_EQ(best.find("pace") == std::string::npos, s.pace == 100) << best;
    }
}

}
}
