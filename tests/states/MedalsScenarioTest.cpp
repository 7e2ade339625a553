/*
 * Plays a copied level with and without medal times and checks what the end screen and the choice
 * of gardens say about medals. The fixture holds the level as JSON; a game test calls
 * chooseWithMedals to write it out and choose it, then playAndLose to end a game after a given
 * time, and then reads the end state. The chosen file is held by the LevelChoice singleton, so it
 * outlasts a game and would outlast the test if TearDown did not replace it. The last test plays
 * nothing and calls static functions of LevelSelectState on a garden filled in by hand.
 */
#include "app/StateNames.hpp"
#include "level/LevelFixtures.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PadEvent.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

/// The shipped garden copied to a folder of the test's own, with medal times of its own or
/// none, played as a designer's level.
class MedalsScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        level = test::shippedLevelToCopy();
        // Medal times already in the level are left out here, so that a level written without
        // medals has none and one written with them does not list a name twice.
        json kept = json::array();
        for (const json& property : level["properties"]) {
            if (property["name"] != "bronze" && property["name"] != "silver" && property["name"] != "gold")
                kept.push_back(property);
        }
        level["properties"] = kept;
    }
    void TearDown() override
    {
        // The choice names a file in this test's own folder, so it has to be replaced before
        // another test plays.
        LevelChoice::getInstance().chooseFile("");
        PlayScenarioFixture::TearDown();
    }

    void chooseWithMedals(bool medals)
    {
        // A copy is changed, not the level itself, so that a second call in the same test does not
        // add the medals again.
        json written = level;
        if (medals) {
            written["properties"].push_back({{"name", "bronze"}, {"type", "int"}, {"value", 60}});
            written["properties"].push_back({{"name", "silver"}, {"type", "int"}, {"value", 120}});
            // Gold has a half second to show how fractions are treated: after 200 seconds 40.5 are
            // left, and the line says 41.
            written["properties"].push_back({{"name", "gold"}, {"type", "float"}, {"value", 240.5}});
        }
        // Both kinds of level go to the same file name, each call overwriting the one before, so a
        // change shows only if the file is read anew.
        dir.write("mine.tmj", written.dump());
        LevelChoice::getInstance().chooseFile((dir.path() / "mine.tmj").string());
    }
    bool shows(const std::string& text) const
    {
        // Kept in a local so that begin and end belong to the same container. The whole text must
        // match; a line that merely contains it does not count.
        const auto lines = end->lines();
        return std::any_of(lines.begin(), lines.end(), [&](const ScreenLine& line) { return line.text == text; });
    }

    test::TempDir dir;
    json level;
};

TEST_F(MedalsScenarioTest, TheEndScreenSaysWhichMedalTheGameReachedAndHowFarTheNextIs)
{
    chooseWithMedals(true);
    // A time equal to a medal's earns it: 60 is Bronze, with 120 - 60 = 60 seconds left, written
    // 1:00. Below a minute the rest is in seconds, as 120 - 96 = 24. At 240 half a second is
    // missing, so it is still Silver with 1 s to go.
    const struct {
        int seconds;
        const char* line;
    } cases[] = {
        {30, "30 s to bronze"},
        {60, "Bronze! 1:00 to silver"},
        {96, "Bronze! 24 s to silver"},
        {200, "Silver! 41 s to gold"},
        {240, "Silver! 1 s to gold"},
        {241, "Gold!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        playAndLose(c.seconds);
        // A game of another length would make the expected line meaningless, so the test stops
        // here.
        ASSERT_EQ(end->getSecondsSurvived(), c.seconds);
        EXPECT_EQ(end->medalLine(), c.line);
        EXPECT_TRUE(shows(c.line));
    }
}

TEST_F(MedalsScenarioTest, AGardenWithoutMedalTimesHasNoMedalLine)
{
    chooseWithMedals(false);
    // 300 seconds is past the gold time of 240.5, so medal times left from anywhere else would
    // show as "Gold!".
    playAndLose(300);
    EXPECT_EQ(end->medalLine(), "");
    EXPECT_FALSE(shows("Gold!"));

    // Nor does the game after one that had them.
    chooseWithMedals(true);
    playAndLose(300);
    EXPECT_EQ(end->medalLine(), "Gold!");
    chooseWithMedals(false);
    playAndLose(300);
    EXPECT_EQ(end->medalLine(), "");
}

TEST_F(MedalsScenarioTest, BackOnTheEndScreenOfADesignersLevelGoesToTheStartScreenItIsPlayedFrom)
{
    chooseWithMedals(true);
    const struct {
        const char* name;
        std::function<void()> tap;
    } taps[] = {
        {"Backspace", [] { press(sf::Keyboard::Backspace); release(sf::Keyboard::Backspace); }},
        {"the pad's B",
            [] {
                PadEvent event;
                event.kind = PadEvent::Kind::ButtonDown;
                event.button = PadButton::East;
                // The release goes in the same batch as the press, so that the button is not still
                // held in the next game.
                PadEvent up = event;
                up.kind = PadEvent::Kind::ButtonUp;
                Game::handlePadEvents({event, up});
            }},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        // Each key needs a game of its own, since the tap before it has left the end screen.
        playAndLose(30);
        t.tap();
        test::runFrames(1);
        EXPECT_TRUE(current(menu)) << "the choice of garden would put the designer's level aside";
        EXPECT_TRUE(LevelChoice::getInstance().isDesignerLevel());
    }
    // Return plays it again, as it does a shipped garden.
    playAndLose(30);
    press(sf::Keyboard::Enter);
    release(sf::Keyboard::Enter);
    test::runFrames(1);
    EXPECT_TRUE(current(play));
    // The file was chosen by its full path, but the name comes back without the folder.
    EXPECT_EQ(PlayState::levelFileName(), "mine.tmj");
}

TEST(MedalsChoiceTest, TheChoiceShowsTheBestMedalBesideTheBestTime)
{
    const Medals medals {60.0, 120.0, 240.0};
    struct Case {
        const char* name;
        // Empty means no game has been played, which is not the same as a best time of 0.
        std::optional<int> best;
        std::optional<Medals> medals;
        /// "" for no medal line.
        const char* medal;
    };
    // The limits belong to the higher medal: 240 is gold and 60 is bronze, while 59 is nothing.
    // 130 lies between 120 and 240, so it is silver.
    const std::vector<Case> cases {
        {"silver", 130, medals, "Silver medal"},
        {"gold at its time", 240, medals, "Gold medal"},
        {"bronze", 60, medals, "Bronze medal"},
        {"short of bronze", 59, medals, ""},
        {"not played", std::nullopt, medals, ""},
        {"a garden without medals", 500, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelSelectState::Garden garden;
        garden.fileName = "game.tmj";
        garden.title = "The Pond Garden";
        garden.bestSeconds = c.best;
        garden.medals = c.medals;
        EXPECT_EQ(LevelSelectState::medalLine(garden), c.medal);
        const std::vector<ScreenLine> lines = LevelSelectState::lines({garden});
        // The record line is looked up by its own text, and it must be there even for a garden
        // that has not been played.
        const auto record = std::find_if(lines.begin(), lines.end(),
            [&](const ScreenLine& line) { return line.text == LevelSelectState::recordLine(garden); });
        ASSERT_NE(record, lines.end());
        if (*c.medal == '\0') {
            // The medal texts share the lower-case word "medal", so searching for it catches a
            // wrong medal as well as a stray one.
            for (const ScreenLine& line : lines)
                EXPECT_EQ(line.text.find("medal"), std::string::npos) << line.text;
            continue;
        }
        const auto medal
            = std::find_if(lines.begin(), lines.end(), [&](const ScreenLine& line) { return line.text == c.medal; });
        ASSERT_NE(medal, lines.end());
        // Beside the best time: on its line, right of its room.
        EXPECT_EQ(medal->at.y, record->at.y);
        EXPECT_GE(medal->at.x, record->at.x + record->width);
    }
}

}
}
