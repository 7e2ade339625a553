/*
 * Holds the shipped pictures, sounds and font to what the game needs of them. Files are found on
 * disk or listed by name, given the path form that gamePath builds, loaded into the shared
 * AssetManager under a key and read back by that key for checks on null, size or samples. The bed
 * sheets to check come from the level map itself, and the start screen is entered as in the game
 * so that its signs are measured where they are laid out.
 */
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/StateNames.hpp"
#include "level/TiledReader.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace loam {
namespace {

namespace fs = std::filesystem;

// The tests run in build/bin, where the game finds its files.
const fs::path kAssets = "../Engine/Assets";

// Strips the assets folder from the path and joins it back on, so a file comes out as
// "../Engine/Assets/Sounds/dusk.mp3", with forward slashes on every platform.
std::string gamePath(const fs::path& file)
{
    return (kAssets / fs::relative(file, kAssets)).generic_string();
}

// Matches the extension exactly, so "a.PNG" is not found for ".png". The directory walk has no set
// order; sorting keeps the order of loading and of failure messages the same from run to run.
std::vector<fs::path> shippedFiles(const std::string& extension)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Resets the game before and after each test, as the tests share the one AssetManager instance.
class ShippedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        test::openGameWindow();
    }
    void TearDown() override { test::resetGame(); }
};

TEST_F(ShippedAssetsTest, EveryFileLoadsThroughTheAssetCacheWithoutAFailureLine)
{
    AssetManager& assets = AssetManager::getInstance();
    const auto pictures = shippedFiles(".png");
    const auto sounds = shippedFiles(".mp3");
    const auto fonts = shippedFiles(".ttf");
    // Without these counts an empty folder would pass, as the loops below would have nothing to
    // load. The ten sounds match the table of expected lengths further down, so a new sound needs
    // both changed.
    ASSERT_GE(pictures.size(), 15u);
    ASSERT_EQ(sounds.size(), 10u);
    ASSERT_EQ(fonts.size(), 1u);

    test::CaptureStream out(std::cout);
    for (const auto& file : pictures)
        assets.loadTexture(file.string(), gamePath(file));
    for (const auto& file : sounds) {
        assets.loadSoundBuffer(file.string(), gamePath(file));
        assets.loadMusic(file.string(), gamePath(file));
    }
    assets.loadFont(FontKey::Text, gamePath(fonts.front()));
    EXPECT_EQ(out.text(), "");

    for (const auto& file : pictures)
        EXPECT_NE(assets.getTexture(file.string()), nullptr) << file;
    for (const auto& file : sounds) {
        EXPECT_NE(assets.getSoundBuffer(file.string()), nullptr) << file;
        EXPECT_NE(assets.getMusic(file.string()), nullptr) << file;
    }
    EXPECT_NE(assets.getFont(FontKey::Text), nullptr);
}

TEST_F(ShippedAssetsTest, EverySheetIsAWholeNumberOfItsGrid)
{
    struct Sheet {
        std::string file;
        unsigned columns, rows;
    };
    std::vector<Sheet> sheets = {
        {"Characters/Farmer.png", 8, 24},
        {"Characters/Cow.png", 8, 16},
        {"Thornpop/Sanity.png", 1, 5},
        {"Thornpop/WaterIcon.png", 1, 5},
        {"Thornpop/HeartIcon.png", 1, 5},
    };
    // Each bed names its plants' sheet.
    const TiledMap map = TiledReader::parseFile(kAssets / "Tiled" / "game.tmj");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    std::set<std::string> plantSheets;
    for (const TiledLayer& layer : map.layers) {
        for (const TiledObject& object : layer.objects) {
            if (object.type == "Patch")
                plantSheets.insert(object.getPropertyText("Texture"));
        }
    }
    ASSERT_GE(plantSheets.size(), 4u);
    for (const std::string& path : plantSheets) {
        // The prefix must stand at the very start, as its 17 characters are cut off below:
        // "../Engine/Assets/Thornpop/Rose.png" becomes "Thornpop/Rose.png".
        ASSERT_EQ(path.rfind("../Engine/Assets/", 0), 0u) << path;
        sheets.push_back({path.substr(std::string("../Engine/Assets/").size()), 7, 13});
    }

    AssetManager& assets = AssetManager::getInstance();
    for (const Sheet& sheet : sheets) {
        assets.loadTexture(sheet.file, gamePath(kAssets / sheet.file));
        const auto texture = assets.getTexture(sheet.file);
        ASSERT_NE(texture, nullptr) << sheet.file;
        const sf::Vector2u size = texture->getSize();
        // Zero divides evenly by any grid, so an empty texture would pass the remainder checks
        // alone. With 7 columns a sheet 112 wide passes with frames of 16, and one 113 wide leaves
        // 1 and fails.
        EXPECT_GT(size.x, 0u) << sheet.file;
        EXPECT_GT(size.y, 0u) << sheet.file;
        EXPECT_EQ(size.x % sheet.columns, 0u) << sheet.file << " is " << size.x << " wide";
        EXPECT_EQ(size.y % sheet.rows, 0u) << sheet.file << " is " << size.y << " high";
    }
}

// The start screen's signs, the shipped pictures where the game puts them: each wholly on the
// screen and none over another, so that a click finds one sign alone.
using ShippedStartScreenTest = test::PlayScenarioFixture;

TEST_F(ShippedStartScreenTest, TheSignsLieApartOnTheScreen)
{
    enter(StateName::Menu);
    test::runFrames(1);
    std::vector<std::pair<std::string, sf::FloatRect>> signs;
    for (const char* id : {"StartButton", "OptionsButton", "ExitButton"}) {
        const auto sign = object(id);
        ASSERT_TRUE(sign) << id;
        const auto sprite = sign->getComponent<SpriteRenderCmp>()->getSprite();
        ASSERT_NE(sprite->getTexture(), nullptr) << id << " has no picture";
        signs.emplace_back(id, sprite->getGlobalBounds());
    }
    const sf::FloatRect screen(DesignSpace::area());
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const auto& [name, area] = signs[i];
        sf::FloatRect onScreen;
        // The overlap equals the sign only when the sign lies wholly on the screen: one reaching
        // from x = -10 to 90 overlaps from 0 to 90, which is a different rectangle.
        EXPECT_TRUE(screen.intersects(area, onScreen) && onScreen == area) << name << " leaves the screen";
        // Each pair is compared once; signs that merely touch along an edge do not intersect.
        for (std::size_t j = i + 1; j < signs.size(); ++j)
            EXPECT_FALSE(area.intersects(signs[j].second)) << name << " lies over " << signs[j].first;
    }
}

TEST_F(ShippedAssetsTest, TheSoundsDecodeToShortAudibleEffectsAndALongTune)
{
    struct Expected {
        std::string file;
        float shortest, longest; // seconds; the long files are the looping tunes
    };
    const Expected expected[] = {
        {"8-bit-dream-land-142093.mp3", 60.f, 600.f},
        {"garden-tune.mp3", 120.f, 600.f},
        {"garden-urgent.mp3", 10.f, 120.f},
        {"dusk.mp3", 10.f, 120.f},
        {"end-sting.mp3", 1.f, 5.f},
        {"animalhowling-107316.mp3", 0.1f, 2.f},
        {"axe-slash-1-106748.mp3", 0.1f, 2.f},
        {"hq-explosion-6288.mp3", 0.1f, 2.f},
        {"seHm.mp3", 0.1f, 2.f},
        {"splash-6213.mp3", 0.1f, 2.f},
    };
    AssetManager& assets = AssetManager::getInstance();
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        assets.loadSoundBuffer(e.file, gamePath(kAssets / "Sounds" / e.file));
        const auto buffer = assets.getSoundBuffer(e.file);
        ASSERT_NE(buffer, nullptr);
        const std::size_t count = buffer->getSampleCount();
        ASSERT_GT(count, 0u);
        ASSERT_GT(buffer->getSampleRate(), 0u);
        const float seconds = buffer->getDuration().asSeconds();
        EXPECT_GE(seconds, e.shortest);
        EXPECT_LE(seconds, e.longest);

        const sf::Int16* samples = buffer->getSamples();
        int peak = 0;
        double energy = 0;
        std::size_t atFullScale = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Widened first, since the magnitude of -32768 does not fit in a signed 16-bit sample.
            const int magnitude = std::abs(static_cast<int>(samples[i]));
            peak = std::max(peak, magnitude);
            energy += static_cast<double>(samples[i]) * samples[i];
            if (magnitude >= 32767)
                ++atFullScale;
        }
        const double rms = std::sqrt(energy / static_cast<double>(count));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_GT(rms, 300.0) << "mostly silence";
        // Whole-number division: 441000 samples may hold 44 at full scale, and fewer than 10000
        // may hold none.
        EXPECT_LE(atFullScale, count / 10000) << "clipped";
        if (e.shortest >= 10.f) {
            // The channels' samples are interleaved, so in a stereo file of 1000 samples the last
            // one of the first channel is at 998. It is compared with sample 0 of the same
            // channel; with a peak of 20000 the jump must stay below 1000.
            const std::size_t lastOfFirstChannel = count - buffer->getChannelCount();
            const int seam = std::abs(samples[lastOfFirstChannel] - samples[0]);
            EXPECT_LT(seam, peak / 20) << "the loop clicks where it starts again";
        }
    }
}

}
}
