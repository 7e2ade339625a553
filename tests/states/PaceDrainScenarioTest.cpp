#include "app/PlayerSettings.hpp"
#include "app/StateNames.hpp"
#include "gameplay/PlantCmp.hpp"
#include "level/LevelFixtures.hpp"
#include "platform/GameFolder.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

/// The shipped Pond Garden, copied with its map's "pace" set as each case asks.
class PaceDrainScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        level = test::shippedLevelToCopy();
    }
    void TearDown() override
    {
        PlayerSettings::getInstance().change([](Settings& settings) { settings.pace = Settings::fullPace; });
        LevelChoice::getInstance().chooseFile("");
        PlayScenarioFixture::TearDown();
    }

    test::TempDir dir;
    json level;
};

// Untended for a while, short of the rates' first rise at 30 s: every plant has lost water and
// heart at the level's pace times the player's share of the rates.
TEST_F(PaceDrainScenarioTest, PlantsDrainAtTheLevelsPaceTimesThePlayers)
{
    const json withoutPace = level;
    const struct {
        std::optional<int> levelPace;
        int playerPace;
        float share;
    } cases[] = {
        {std::nullopt, 100, 1.f},
        {std::nullopt, 75, 0.75f},
        {std::nullopt, 50, 0.5f},
        {50, 100, 0.5f},
        {50, 50, 0.25f},
        {150, 75, 1.125f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.levelPace.value_or(100) << " %, player " << c.playerPace
                                          << " %");
        level = withoutPace;
        if (c.levelPace)
            level["properties"].push_back({{"name", "pace"}, {"type", "int"}, {"value", *c.levelPace}});
        LevelChoice::getInstance().chooseFile(dir.write("pace.tmj", level.dump()).string());
        PlayerSettings::getInstance().change([&c](Settings& settings) { settings.pace = c.playerPace; });
        enter(StateName::Play);
        ASSERT_TRUE(current(play));

        // Only the garden's updates: what is drawn plays no part in how it drains.
        for (int frame = 0; frame < 6000 && survivalClock.getElapsedTime() < sf::seconds(10.f); ++frame) {
            TimeSource::advance(sf::seconds(kFrame));
            play->update(kFrame);
        }
        ASSERT_TRUE(current(play));
        const float played = survivalClock.getElapsedTime().asSeconds();
        const float drained = played * 1.1f * c.share;
        const auto plants = objectsOfType(ObjectType::Plant);
        ASSERT_EQ(plants.size(), kShippedPlants);
        for (const auto& plant : plants) {
            const auto needs = plant->getComponent<PlantCmp>();
            EXPECT_NEAR(needs->water, 100.f - drained, 0.05f) << plant->getId();
            EXPECT_NEAR(needs->heart, 100.f - drained, 0.05f) << plant->getId();
        }
        enter(StateName::Menu);
    }
}

}
}
