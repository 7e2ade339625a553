#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "level/LevelFixtures.hpp"
#include "physics/SteeringCmp.hpp"
#include "physics/WalkGrid.hpp"
#include "platform/GameFolder.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

constexpr int kWidth = 120;
constexpr int kHeight = 90;
// Collider tiles down this column, from the top to just above kWallEnd: the way round is south of it.
constexpr int kWallColumn = 100;
constexpr int kWallEnd = 80;
constexpr float kLongFrame = 0.1f;

/// A designer's 120 x 90 garden of open ground: the shipped level's farmer, beds and water
/// where they are, its tilesets named by full path, no walls of objects, a wall of Collider
/// tiles in the east, and the cows far away, one in the south-east corner and one in the
/// north-east, behind the wall.
class LargeMapScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        json level = test::shippedLevelToCopy();

        json objects = json::array();
        for (const json& layer : level["layers"]) {
            for (json object : layer.value("objects", json::array())) {
                if (object["name"] == "Cow1" || object["name"] == "Cow2") {
                    object["x"] = (kWidth - 5) * 16;
                    object["y"] = object["name"] == "Cow1" ? (kHeight - 5) * 16 : 2 * 16;
                }
                if (object["type"] != "Collider" || object["name"] == "Trigger")
                    objects.push_back(object);
            }
        }
        const std::size_t cells = static_cast<std::size_t>(kWidth) * kHeight;
        std::vector<std::uint32_t> wall(cells, 0);
        for (int row = 0; row < kWallEnd; ++row)
            wall[static_cast<std::size_t>(row) * kWidth + kWallColumn] = 1;
        level["width"] = kWidth;
        level["height"] = kHeight;
        level["layers"] = {test::tileLayer("Ground", kWidth, kHeight, std::vector<std::uint32_t>(cells, 1)),
                           test::tileLayer("Cows", kWidth, kHeight, std::vector<std::uint32_t>(cells, 0)),
                           test::tileLayer("Collider", kWidth, kHeight, wall), test::objectLayer("Objects", objects)};
        dir.write("levels/wide.tmj", level.dump());
        LevelChoice::getInstance().chooseFile((dir.path() / "levels" / "wide.tmj").string());
    }
    void TearDown() override
    {
        LevelChoice::getInstance().chooseFile("");
        PlayScenarioFixture::TearDown();
    }

    /// No plant runs dry or lonely, so the garden lasts as long as the cows need.
    static void tendEveryPlant()
    {
        for (const auto& plant : objectsOfType(ObjectType::Plant)) {
            if (const auto needs = plant->getComponent<PlantCmp>())
                needs->water = needs->heart = 100.f;
        }
    }

    static float nearestPlantSquared(const GameObject& cow)
    {
        float nearest = std::numeric_limits<float>::max();
        for (const auto& plant : objectsOfType(ObjectType::Plant))
            nearest = std::min(nearest, PlayState::distanceSquared(cow, *plant));
        return nearest;
    }

    test::TempDir dir;
};

TEST_F(LargeMapScenarioTest, TheCheckerPassesItAndCowsWalkToThePlantsFromItsFarCorners)
{
    EXPECT_EQ(LevelChoice::getInstance().whyNotPlayable(), "");
    enter(StateName::Menu);
    ASSERT_TRUE(LevelChoice::getInstance().startPlay());
    ASSERT_TRUE(current(play));
    ASSERT_EQ(WalkGrid.size(), static_cast<std::size_t>(kHeight));
    ASSERT_EQ(WalkGrid.front().size(), static_cast<std::size_t>(kWidth));

    const auto cows = objectsOfType(ObjectType::Cow);
    ASSERT_EQ(cows.size(), 2u);
    // They set off at once.
    for (const auto& cow : cows)
        cow->getComponent<CowAICmp>()->waitTime = 0.f;
    // The southernmost row and the easternmost column each cow's path reached.
    std::map<std::string, GridCell> farthest;
    const auto eating = [&] {
        tendEveryPlant();
        bool all = true;
        for (const auto& cow : cows) {
            GridCell& reached = farthest[cow->getId()];
            for (const GridCell& cell : cow->getComponent<SteeringCmp>()->getPath())
                reached = {std::max(reached.first, cell.first), std::max(reached.second, cell.second)};
            all = all && cow->getComponent<CowAICmp>()->state == CowAICmp::Eating;
        }
        return all;
    };
    // Tenth-second frames: a cow takes a waypoint it steps past as it does at 60 frames a second.
    bool allEating = false;
    for (float played = 0.f; played < 300.f && !allEating; played += kLongFrame) {
        test::runFrames(1, kLongFrame);
        allEating = eating();
    }
    ASSERT_TRUE(allEating) << "a cow never came to eat";

    for (const auto& cow : cows) {
        SCOPED_TRACE(cow->getId());
        EXPECT_LT(nearestPlantSquared(*cow), 64.f * 64.f) << "it eats far from every plant";
    }
    EXPECT_GE(farthest["Cow1"].first, kHeight - 5) << "the cow from the south-east corner had no path";
    EXPECT_GE(farthest["Cow2"].first, kWallEnd) << "the cow from the north-east did not go round the wall";
    EXPECT_GE(farthest["Cow2"].second, kWidth - 5);
}

}
}
