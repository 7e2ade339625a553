#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/GameFolder.hpp"
#include "scene/RenderManager.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/VirtualPad.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// A records folder of the test's own, so that what one test plays is not the next one's history.
class OwnRecords {
public:
    OwnRecords()
        : folder(makeFolder())
        , useIt("XDG_DATA_HOME", folder.c_str())
    {
    }
    ~OwnRecords()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    static void add(const std::string& level, int seconds, const std::string& date)
    {
        RecordStore().add({seconds, date, level});
    }

private:
    static fs::path makeFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "peaflare-choice-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    fs::path folder;
    test::ScopedEnvironment useIt;
};

// The choice of garden on the shipped levels, entered from the start screen.
class LevelSelectTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        LevelChoice::getInstance().chooseShipped(ShippedLevels::kFileNames.front());
        enter(StateName::Menu);
        test::runFrames(1);
    }
    void TearDown() override
    {
        PlayScenarioFixture::TearDown();
        LevelChoice::getInstance().chooseFile("");
    }
    static void tap(sf::Keyboard::Key key)
    {
        press(key);
        release(key);
    }
    /// Play on the start screen, by its key.
    bool openTheChoice()
    {
        tap(sf::Keyboard::Enter);
        return runUntil([&] { return current(levels); }, 5.f);
    }

    OwnRecords records;
};

TEST_F(LevelSelectTest, ShowsTheShippedGardensInTheirOrderWithTitlesPicturesAndRecords)
{
    OwnRecords::add("game.tmj", 312, "2026-12-20T10:00:00Z");
    ASSERT_TRUE(openTheChoice());
    const auto& gardens = levels->getGardens();
    ASSERT_EQ(gardens.size(), ShippedLevels::kFileNames.size());
    std::vector<sf::Image> pictures;
    for (std::size_t index = 0; index < gardens.size(); ++index) {
        const LevelSelectState::Garden& garden = gardens[index];
        SCOPED_TRACE(garden.fileName);
        EXPECT_EQ(garden.fileName, ShippedLevels::kFileNames[index]);
        EXPECT_FALSE(garden.title.empty());
        EXPECT_NE(garden.title, garden.fileName) << "the map's own title was not read";
        EXPECT_FALSE(garden.description.empty());
        ASSERT_NE(garden.picture, nullptr);
        pictures.push_back(garden.picture->copyToImage());
        EXPECT_EQ(pictures.back().getSize(), sf::Vector2u(200, 200));
    }
    // Drawn from each map: no two gardens look alike, and none is one colour.
    EXPECT_NE(std::memcmp(pictures[0].getPixelsPtr(), pictures[1].getPixelsPtr(), 200 * 200 * 4), 0);
    EXPECT_NE(std::memcmp(pictures[1].getPixelsPtr(), pictures[2].getPixelsPtr(), 200 * 200 * 4), 0);
    EXPECT_NE(pictures[0].getPixel(10, 10), pictures[0].getPixel(100, 100));

    EXPECT_EQ(LevelSelectState::recordLine(gardens[0]), "Not played yet");
    EXPECT_EQ(LevelSelectState::recordLine(gardens[1]), "Best: 312");
    EXPECT_EQ(LevelSelectState::recordLine(gardens[2]), "Not played yet");
}

TEST_F(LevelSelectTest, DownAndReturnPlaysTheSecondGardenAndTheFocusStopsAtTheEnds)
{
    ASSERT_TRUE(openTheChoice());
    EXPECT_EQ(levels->focusedButton(), 0u);
    struct Step {
        sf::Keyboard::Key key;
        std::size_t focused;
    };
    levels->draw();
    const std::size_t back = levels->backButton();
    const std::vector<Step> steps {{sf::Keyboard::Up, 0}, {sf::Keyboard::Down, 1}, {sf::Keyboard::S, 2},
        {sf::Keyboard::Down, back}, {sf::Keyboard::Down, back}, {sf::Keyboard::W, 2}, {sf::Keyboard::Up, 1}};
    for (const Step& step : steps) {
        const std::size_t before = levels->focusedButton();
        tap(step.key);
        Game::updateState(kFrame);
        EXPECT_EQ(levels->focusedButton(), step.focused) << step.key;
        EXPECT_EQ(levels->hasChangedSinceDraw(), before != step.focused) << step.key;
        levels->draw();
    }
    tap(sf::Keyboard::Enter);
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "game.tmj");
    EXPECT_FALSE(LevelChoice::getInstance().isDesignerLevel()) << "a shipped garden is no designer's level";
    EXPECT_EQ(objectsOfType(ObjectType::Plant).size(), kShippedPlants);
}

TEST_F(LevelSelectTest, BackReturnsToTheStartScreenAndEscapeStillQuits)
{
    ASSERT_TRUE(openTheChoice());
    for (int down = 0; down < 3; ++down) {
        tap(sf::Keyboard::Down);
        test::runFrames(1);
    }
    ASSERT_EQ(levels->focusedButton(), levels->backButton());
    tap(sf::Keyboard::Enter);
    ASSERT_TRUE(runUntil([&] { return current(menu); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "gentle.tmj") << "Back chose a garden";

    ASSERT_TRUE(openTheChoice());
    tap(sf::Keyboard::Escape);
    test::runFrames(1);
    EXPECT_TRUE(GameStateManager::getInstance().isCloseRequested());
}

TEST_F(LevelSelectTest, APadChoosesAGardenAndTheChoiceOpensNextOnTheOnePlayedLast)
{
    test::TestPads pads;
    ASSERT_TRUE(pads.isOpen());
    test::VirtualPad pad;
    const auto tapPad = [&](PadButton button) {
        pad.setButton(button, true);
        pads.frame(kFrame);
        pad.setButton(button, false);
        pads.frame(kFrame);
    };
    ASSERT_TRUE(pads.waitForCount(1));

    tapPad(PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    tapPad(PadButton::DpadDown);
    tapPad(PadButton::DpadDown);
    EXPECT_EQ(levels->focusedButton(), 2u);
    tapPad(PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(play); }, 5.f));
    EXPECT_EQ(LevelChoice::getInstance().getLevelName(), "hard.tmj");

    // Lost, the end screen, the start screen: Play comes back to the garden just played.
    removePlants(objectsOfType(ObjectType::Plant).size() - 11);
    ASSERT_TRUE(runUntil([&] { return current(menu); }, 30.f));
    tapPad(PadButton::South);
    ASSERT_TRUE(runUntil([&] { return current(levels); }, 5.f));
    EXPECT_EQ(levels->focusedButton(), 2u);
}

// A player goes on with the garden of their newest game, whichever was best.
TEST(LevelChoiceTest, TheGardenPlayedLastIsTheOneChosenTheGentlestBeforeAnyGame)
{
    struct Case {
        const char* what;
        RecordBook book;
        const char* chosen;
    };
    const auto played = [](const std::string& level, const std::string& date) {
        Records records;
        records.recent.push_back({100, date, level});
        records.best = records.recent.front();
        return records;
    };
    const std::vector<Case> cases {
        {"no game yet", {}, "gentle.tmj"},
        {"one level played", {{"hard.tmj", played("hard.tmj", "2026-12-01T08:00:00Z")}}, "hard.tmj"},
        {"the newest of several",
            {{"gentle.tmj", played("gentle.tmj", "2026-12-01T08:00:00Z")},
                {"game.tmj", played("game.tmj", "2026-12-03T08:00:00Z")},
                {"hard.tmj", played("hard.tmj", "2026-12-02T23:59:59Z")}},
            "game.tmj"},
        {"a designer's level played since",
            {{"game.tmj", played("game.tmj", "2026-12-01T08:00:00Z")},
                {"mine.tmj", played("mine.tmj", "2026-12-09T08:00:00Z")}},
            "game.tmj"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(LevelChoice::lastPlayedShipped(test.book), test.chosen) << test.what;
}

// The start screen names the best of the garden Play goes on with, from the game's first frame.
TEST(LevelChoiceGameTest, AStartedGameGoesOnWithTheGardenPlayedLast)
{
    for (const bool playedBefore : {false, true}) {
        SCOPED_TRACE(playedBefore ? "hard played last" : "a first start");
        test::resetGame();
        OwnRecords records;
        if (playedBefore) {
            OwnRecords::add("game.tmj", 400, "2026-12-01T08:00:00Z");
            OwnRecords::add("hard.tmj", 90, "2026-12-02T08:00:00Z");
        }
        Game game;
        test::CaptureStream out(std::cout);
        ASSERT_TRUE(game.init());
        EXPECT_EQ(LevelChoice::getInstance().getLevelName(), playedBefore ? "hard.tmj" : "gentle.tmj");
        const auto menu = std::dynamic_pointer_cast<MenuState>(GameStateManager::getInstance().getCurrentState());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->bestLine(), playedBefore ? "Best: 90" : "");

        GameStateManager::getInstance().setState(StateName::LevelSelect);
        const auto choice
            = std::dynamic_pointer_cast<LevelSelectState>(GameStateManager::getInstance().getCurrentState());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->focusedButton(), playedBefore ? 2u : 0u);
        GameStateManager::getInstance().shutdown();
        RenderManager::getInstance().getWindow().close();
        LevelChoice::getInstance().chooseFile("");
    }
    test::resetGame();
}

// --level FILE: Play starts that file at once, with no choice between.
TEST_F(LevelSelectTest, ADesignersLevelSkipsTheChoice)
{
    const fs::path file = fs::absolute(GameFolder::resolve(ShippedLevels::pathOf("hard.tmj"))).lexically_normal();
    LevelChoice::getInstance().chooseFile(file.string());
    ASSERT_TRUE(LevelChoice::getInstance().isDesignerLevel());
    test::CaptureStream out(std::cout);
    tap(sf::Keyboard::Enter);
    bool choiceSeen = false;
    EXPECT_TRUE(runUntil(
        [&] {
            choiceSeen = choiceSeen || current(levels);
            return current(play);
        },
        5.f));
    EXPECT_FALSE(choiceSeen);
    EXPECT_EQ(LevelChoice::getInstance().getMapFile(), file.string());
}

}
}
