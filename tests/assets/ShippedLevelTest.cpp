/*
 * Checks that the shipped levels can be played. One test builds the running level, gathers the
 * plants' starts and the corners of each bed, and asks the path search for a way from each cow to
 * each of those spots. The others work on the listed level files: they run the level checker
 * program on each and read the title and description straight from the JSON.
 */
#include "app/StateNames.hpp"
#include "gameplay/PatchCmp.hpp"
#include "level/ShippedLevels.hpp"
#include "physics/PathSearch.hpp"
#include "physics/SteeringCmp.hpp"
#include "physics/WalkGrid.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <set>

namespace loam {
namespace {

namespace fs = std::filesystem;

// On the level as the game builds it: a cow plans from its cell to a plant's
// cell by the steering's own rule, wherever in its bed the plant wanders.
using ShippedLevelPlayTest = test::PlayScenarioFixture;

TEST_F(ShippedLevelPlayTest, EveryCowCanWalkToEveryPlantWhereverItWanders)
{
    enter(StateName::Menu);
    enter(StateName::Play);
    const auto cows = objectsOfType(ObjectType::Cow);
    const auto plants = objectsOfType(ObjectType::Plant);
    ASSERT_GE(cows.size(), 2u);
    ASSERT_EQ(plants.size(), kShippedPlants);

    std::vector<std::pair<std::string, sf::Vector2f>> spots;
    for (const auto& plant : plants)
        spots.emplace_back(plant->getId() + " at its start", plant->getPosition());
    for (const auto& [id, bed] : GameObjectManager::getInstance().getGameObjects()) {
        const auto area = bed->getComponent<PatchCmp>();
        if (!area)
            continue;
        const sf::FloatRect rect = area->getArea();
        // A wandering plant's centre stays in the bed; its position is half a frame up and left of it.
        const sf::IntRect frame = plants.front()->getComponent<SpriteAnimationCmp>()->getSprite()->getTextureRect();
        // With a frame of 32 x 32, the bed corner (160, 96) gives the spot (144, 80). The first
        // plant's frame stands for the frames of all plants here, so plants with other frame sizes
        // would need a half of their own.
        const sf::Vector2f half(frame.width * 0.5f, frame.height * 0.5f);
        for (const sf::Vector2f corner : {sf::Vector2f(rect.left, rect.top), sf::Vector2f(rect.left + rect.width, rect.top),
                 sf::Vector2f(rect.left, rect.top + rect.height),
                 sf::Vector2f(rect.left + rect.width, rect.top + rect.height)})
            spots.emplace_back(id + " corner", corner - half);
    }

    for (const auto& cow : cows) {
        const auto steering = cow->getComponent<SteeringCmp>();
        ASSERT_NE(steering, nullptr);
        const GridCell start = steering->cellOf(cow->getPosition());
        for (const auto& [what, spot] : spots) {
            const GridCell goal = steering->cellOf(spot);
            // This has to stop the test, as the goal indexes WalkGrid on the next line and a cell
            // outside 0 to 59 must not reach it.
            ASSERT_TRUE(goal.first >= 0 && goal.first < 60 && goal.second >= 0 && goal.second < 60) << what;
            EXPECT_EQ(WalkGrid[goal.first][goal.second], 1) << cow->getId() << " cannot stand at " << what;
            EXPECT_FALSE(findPath(PathNode {start.first, start.second, 0, 0, 0}, goal).empty())
                << cow->getId() << " finds no way to " << what;
        }
    }
}

TEST(ShippedLevelTest, TheLevelCheckerCallsEveryShippedLevelPlayable)
{
    const fs::path checker = fs::path(PEAFLARE_BIN_DIR) / "peaflare-levelcheck";
    ASSERT_TRUE(fs::exists(checker)) << checker;
    for (const char* name : ShippedLevels::kFileNames) {
        const std::string file = ShippedLevels::pathOf(name);
        // The checker's error output is joined to its standard output, so a failure message shows
        // both.
        const test::ProgramResult result = test::runProgram(checker.string() + " " + file + " 2>&1");
        EXPECT_EQ(result.status, 0) << file << "\n" << result.output;
        // A status of 0 is not enough: the object summary shows that the checker did report on the
        // level.
        EXPECT_NE(result.output.find("Objects: "), std::string::npos) << file << "\n" << result.output;
    }
    EXPECT_EQ(ShippedLevels::pathOf(ShippedLevels::kFileNames[1]), LevelChoice::kShippedLevel)
        << "the game starts on another level than the shipped list's middle one";
}

// The level choice shows them by title, and translations are made of them.
TEST(ShippedLevelTest, EveryShippedLevelHasItsOwnTitleAndDescription)
{
    std::set<std::string> titles;
    for (const char* name : ShippedLevels::kFileNames) {
        SCOPED_TRACE(name);
        std::ifstream in(ShippedLevels::pathOf(name));
        // With exceptions turned off, a file that cannot be opened or parsed gives a discarded
        // value, which the check below catches.
        const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(map.is_discarded());
        std::map<std::string, std::string> texts;
        for (const nlohmann::json& property : map.value("properties", nlohmann::json::array())) {
            const std::string key = property.value("name", "");
            if (key != "title" && key != "description")
                continue;
            EXPECT_EQ(property.value("type", ""), "string") << property.dump();
            texts[key] = property.value("value", "");
        }
        // Indexing adds an empty text for a property that was not found, so a missing title fails
        // here in the same way as an empty one.
        EXPECT_FALSE(texts["title"].empty());
        EXPECT_FALSE(texts["description"].empty());
        EXPECT_EQ(texts["description"].find('\n'), std::string::npos) << "a description is one line";
        // The insertion reports false for a title that is already in the set.
        EXPECT_TRUE(titles.insert(texts["title"]).second) << "two levels are called " << texts["title"];
    }
}

}
}
