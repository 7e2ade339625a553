#include "robustness/RobustnessFixture.hpp"

#include "app/AssetManager.hpp"
#include "app/StateNames.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/GameFolder.hpp"
#include "scene/RenderManager.hpp"
#include "states/EndState.hpp"
#include "states/LevelChoice.hpp"
#include "states/LevelSelectState.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <set>
#include <string>

namespace loam {
namespace {

// Shipped for the record, or for Tiled; the game never opens them for the shipped level.
const std::set<std::string> kNotRead {"ASSETS-LICENSE.md", "Fonts/LICENSE-LiberationSans.txt",
                                      "Tiled/peaflare.tiled-project"};

bool isRead(const std::string& file)
{
    return !kNotRead.count(file) && file.rfind("Tiled/templates/", 0) != 0;
}

/// SFML's note that Xvfb's GL cannot wait for the vertical blank.
std::string withoutDriverNotes(std::string text)
{
    const std::string note = "Setting vertical sync not supported\n";
    for (std::size_t at; (at = text.find(note)) != std::string::npos;)
        text.erase(at, note.size());
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// One whole visit, in simulated time: the start screen, the choice of garden
/// (which reads every shipped map), play on the middle one entered as the choice
/// does, three seconds of play, the lost garden, the end screen
/// until it hands back to the start screen, and Escape. A middle garden that
/// the choice shows as one that cannot be played is tried all the same: it is
/// refused in one line naming it, and the start screen stays. Returns what the
/// game reported meanwhile.
std::string playOneVisit()
{
    test::resetGame();
    test::CaptureAllOutput output;
    Game game;
    EXPECT_TRUE(game.init());
    EXPECT_TRUE(test::isCurrent<MenuState>());
    test::runFrames(3);

    GameStateManager::getInstance().setState(StateName::LevelSelect);
    const auto choice = std::dynamic_pointer_cast<LevelSelectState>(GameStateManager::getInstance().getCurrentState());
    EXPECT_NE(choice, nullptr);
    const bool playable = choice && choice->getGardens().at(1).isPlayable();
    test::runFrames(2);
    // Few but long frames: drawing the full-screen frame is what takes the time here.
    LevelChoice::getInstance().chooseShipped(ShippedLevels::kFileNames[1]);
    const std::string refusal = "Cannot play the level " + ShippedLevels::pathOf(ShippedLevels::kFileNames[1]) + ": ";
    const std::size_t refusalsBefore = occurrences(output.text(), refusal);
    EXPECT_EQ(LevelChoice::getInstance().startPlay(), playable);
    if (playable) {
        EXPECT_TRUE(test::isCurrent<PlayState>());
        test::runFrames(3);
        test::runFrames(12, 0.25f);
        test::loseTheGarden();
        EXPECT_TRUE(test::isCurrent<EndState>());
        test::runFrames(8, 1.f);
    } else {
        EXPECT_EQ(occurrences(output.text(), refusal), refusalsBefore + 1) << output.text();
    }
    EXPECT_TRUE(test::isCurrent<MenuState>());
    test::runFrames(2);

    test::sendKey(sf::Keyboard::Escape, true);
    EXPECT_FALSE(RenderManager::getInstance().getWindow().isOpen());
    EXPECT_EQ(AssetManager::getInstance().size(), 0u);
    // The frame in which the window closes still runs to its end.
    test::runFrames(1);
    return withoutDriverNotes(output.text());
}

std::string garbage(std::size_t size)
{
    std::mt19937 bytes(20240611);
    std::string text(size, '\0');
    for (char& byte : text)
        byte = static_cast<char>(bytes() & 0xFF);
    return text;
}

std::string tinyPng()
{
    sf::Image image;
    image.create(1, 1, sf::Color::Magenta);
    // SFML 2.5 cannot encode to memory; the file goes to the working directory, the copy's bin/.
    const std::string file = "tiny.png";
    image.saveToFile(file);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isPicture(const std::string& file)
{
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
}

struct Damage {
    const char* name;
    std::function<void(const test::ShippedAssetsCopy&, const std::string&)> apply;
    /// Whether the game must say it could not use the file.
    bool reported;
};

class MissingAssetsTest : public ::testing::Test {
protected:
    void TearDown() override { test::resetGame(); }

    /// Damages each shipped file in turn, plays a visit, and mends it again.
    void playWithEachFile(const Damage& damage, const std::function<bool(const std::string&)>& applies)
    {
        for (const std::string& file : test::ShippedAssetsCopy::files()) {
            if (!applies(file))
                continue;
            SCOPED_TRACE(std::string(damage.name) + " " + file);
            damage.apply(assets, file);
            const std::string report = playOneVisit();
            const std::string gamePath = GameFolder::asset(file);
            if (damage.reported && isRead(file)) {
                EXPECT_NE(report.find(gamePath), std::string::npos) << report;
            }
            assets.restore(file);
        }
    }

    test::ShippedAssetsCopy assets;
};

TEST_F(MissingAssetsTest, TheIntactTreeReportsNothing)
{
    EXPECT_EQ(playOneVisit(), "");
}

TEST_F(MissingAssetsTest, EachMissingFileIsReportedAndTheGameGoesOn)
{
    playWithEachFile({"without", [](const auto& copy, const std::string& file) { copy.remove(file); }, true},
        [](const std::string&) { return true; });
}

TEST_F(MissingAssetsTest, EachFileOfGarbageIsReportedAndTheGameGoesOn)
{
    const std::string bytes = garbage(4096);
    playWithEachFile(
        {"garbage in", [&](const auto& copy, const std::string& file) { copy.replace(file, bytes); }, true},
        [](const std::string&) { return true; });
}

TEST_F(MissingAssetsTest, EachEmptyFileIsReportedAndTheGameGoesOn)
{
    playWithEachFile({"empty", [](const auto& copy, const std::string& file) { copy.replace(file, ""); }, true},
        [](const std::string&) { return true; });
}

// A picture that loads but is smaller than any frame, tile or button cut from it.
TEST_F(MissingAssetsTest, EachPictureOfOnePixelLeavesTheGamePlayable)
{
    const std::string bytes = tinyPng();
    ASSERT_FALSE(bytes.empty());
    playWithEachFile(
        {"one pixel in", [&](const auto& copy, const std::string& file) { copy.replace(file, bytes); }, false},
        isPicture);
}

}
}
