#include "level/LevelFixtures.hpp"
#include "level/ShippedLevels.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace loam {
namespace {

namespace fs = std::filesystem;

const std::string kTool = (fs::path(PEAFLARE_BIN_DIR) / "peaflare-autoplay").string();
const std::string kLevel = (fs::path(PEAFLARE_SOURCE_DIR) / "Engine/Assets/Tiled/game.tmj").string();

/// The "name: value" lines of a report; a line of another form is kept under its whole text.
std::map<std::string, std::string> figures(const std::string& report)
{
    std::map<std::string, std::string> found;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            found[line] = "";
        else
            found[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return found;
}

double number(const std::map<std::string, std::string>& report, const std::string& name)
{
    const auto found = report.find(name);
    if (found == report.end()) {
        ADD_FAILURE() << "no line " << name;
        return -1.0;
    }
    std::size_t used = 0;
    const double value = std::stod(found->second, &used);
    EXPECT_EQ(used, found->second.size()) << name << ": " << found->second;
    return value;
}

/// The figures of one player in one level's report must be there and agree with one another.
void expectFiguresOfOneGameEach(const std::map<std::string, std::string>& report)
{
    for (const std::string player : {"idle", "weak", "strong"}) {
        SCOPED_TRACE(player);
        EXPECT_EQ(number(report, player + "_games"), 1.0);
        EXPECT_EQ(report.count(player + "_games_at_time_limit"), 0u);
        const double survived = number(report, player + "_survived_median_s");
        EXPECT_EQ(number(report, player + "_survived_min_s"), survived);
        EXPECT_EQ(number(report, player + "_survived_max_s"), survived);
        const double warning = number(report, player + "_first_warning_median_s");
        const double loss = number(report, player + "_first_loss_median_s");
        EXPECT_GT(warning, 0.0);
        EXPECT_LE(warning, loss);
        EXPECT_LE(loss, survived);
        EXPECT_NEAR(number(report, player + "_loss_to_end_median_s"), survived - loss, 0.11);
    }
}

// One game of each player, from another working directory: the figures themselves are the
// designer's to judge.
TEST(AutoplayTest, PlaysOneGameOfEachPlayerAndReportsEveryFigure)
{
    const test::TempDir home;
    const auto started = std::chrono::steady_clock::now();
    const test::ProgramResult result = test::runProgram(
        "cd / && XDG_DATA_HOME=" + home.path().string() + " " + kTool + " " + kLevel + " --games 1 --jobs 2");
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(result.status, 0) << result.output;
    // The games reach the end screen, which records them; they are not the player's games.
    EXPECT_FALSE(fs::exists(home.path() / "peaflare")) << "the player's records were written";
    const auto report = figures(result.output);
    EXPECT_EQ(report.at("level"), fs::absolute(kLevel).string());
    expectFiguresOfOneGameEach(report);
    // The time on the wall, not the games' own nor the processor's over both jobs, which run side by side.
    EXPECT_LE(number(report, "wall_s"), waited + 0.05);
}

// The levels the game ships, in the game's own order, each with its figures after its name.
TEST(AutoplayTest, PlaysEachShippedLevelInTurn)
{
    const test::TempDir home;
    const test::ProgramResult result = test::runProgram(
        "cd / && XDG_DATA_HOME=" + home.path().string() + " " + kTool + " --shipped --games 1 --jobs 2");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(fs::exists(home.path() / "peaflare")) << "the player's records were written";
    std::vector<std::string> blocks;
    for (std::size_t at = result.output.find("level: "); at != std::string::npos;) {
        const std::size_t next = result.output.find("\nlevel: ", at);
        blocks.push_back(result.output.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    ASSERT_EQ(blocks.size(), ShippedLevels::kFileNames.size()) << result.output;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(ShippedLevels::kFileNames[i]);
        const auto report = figures(blocks[i]);
        const fs::path shown = report.at("level");
        EXPECT_EQ(shown.filename(), ShippedLevels::kFileNames[i]);
        EXPECT_TRUE(fs::equivalent(shown, fs::path(PEAFLARE_SOURCE_DIR) / "Engine/Assets/Tiled" / ShippedLevels::kFileNames[i]))
            << shown;
        expectFiguresOfOneGameEach(report);
    }
}

TEST(AutoplayTest, RefusesWhatItCannotPlay)
{
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"", "usage: peaflare-autoplay FILE"},
        {kLevel + " --games 0", "usage: peaflare-autoplay FILE"},
        {kLevel + " --games", "usage: peaflare-autoplay FILE"},
        {kLevel + " --jobs x", "usage: peaflare-autoplay FILE"},
        {kLevel + " --fast", "usage: peaflare-autoplay FILE"},
        {kLevel + " --shipped", "usage: peaflare-autoplay FILE"},
        {"/nonexistent/level.tmj", "level.tmj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::ProgramResult result = test::runProgram(kTool + " " + c.arguments + " 2>&1");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }    // Every texture needs an X server, and SFML aborts without one.
    const test::ProgramResult headless = test::runProgram("env -u DISPLAY " + kTool + " " + kLevel + " 2>&1");
    EXPECT_EQ(headless.status, 1);
    EXPECT_NE(headless.output.find("no DISPLAY"), std::string::npos) << headless.output;
}

}
}
