/*
 * Plays two whole games in a row, from menu to play to end screen and back, and checks that the
 * second is built like the first; then enters three screens in turn and checks that leaving them
 * empties the shared managers. Objects, layers, colliders and the walk grid live in singletons or
 * globals, so a leftover from one game would show in the next. The first test therefore spoils
 * some of that state before a game, takes a snapshot one frame after play begins, and compares the
 * two snapshots at the end.
 */
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/StateNames.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/WalkGrid.hpp"
#include "scene/RenderManager.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

namespace loam {
namespace {

using GameFlowTest = test::PlayScenarioFixture;

// What a game builds, to compare one game with the next.
struct Built {
    std::size_t objects = 0;
    std::size_t plants = 0;
    std::size_t cows = 0;
    std::vector<std::size_t> layerSizes;
    std::size_t colliders = 0;
    std::vector<std::vector<int>> walkGrid;
};

// Reads the managers as they stand, so it has to run while the game is on. The grid is copied, so
// a later change to the global leaves the snapshot alone.
Built whatIsBuilt()
{
    Built built;
    const GameObjectManager& objects = GameObjectManager::getInstance();
    built.objects = objects.getGameObjects().size();
    built.plants = objects.getGameObjectsByType(ObjectType::Plant).size();
    built.cows = objects.getGameObjectsByType(ObjectType::Cow).size();
    for (const auto& layer : RenderManager::getInstance().getLayers())
        built.layerSizes.push_back(RenderManager::getInstance().getLayerSize(layer.name));
    built.colliders = PhysicsManager::getInstance().getColliderCount();
    built.walkGrid = WalkGrid;
    return built;
}

TEST_F(GameFlowTest, AnUntendedGardenEndsAfterTheTimeItLastedAndTheNextGameIsBuiltAfresh)
{
    // Captured before the first state change, so that what is printed while loading or playing
    // counts in the checks at the end. SFML reports through its own stream, sf::err().
    test::CaptureStream out(std::cout);
    test::CaptureStream errors(std::cerr);
    test::CaptureStream sfmlErrors(sf::err());
    GameStateManager::getInstance().setState(StateName::Menu);

    std::vector<Built> games;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game == 0 ? "first game" : "second game");
        ASSERT_TRUE(current(menu));
        // Whatever the last game left in the grid, or of a swing it ended in, the next starts afresh.
        WalkGrid.assign(3, std::vector<int>(3, 7));
        toolBusy = true;

        const sf::Time started = TimeSource::now();
        GameStateManager::getInstance().setState(StateName::Play);
        ASSERT_TRUE(current(play));
        EXPECT_FALSE(toolBusy);
        test::runFrames(1);
        games.push_back(whatIsBuilt());

        if (game == 0) {
            ASSERT_TRUE(runUntil([&] { return !current(play); }, 300.f)) << "the garden never ended";
        } else {
            // The first game showed how a garden goes; this one is lost quicker.
            test::runFrames(120);
            removePlants(kShippedPlants - 11);
            test::runFrames(1);
        }
        ASSERT_TRUE(current(end));
        // The cast below drops the fraction, as the end screen does: 83.9 s counts as 83.
        const float lasted = (TimeSource::now() - started).asSeconds();
        EXPECT_EQ(end->getSecondsSurvived(), static_cast<int>(lasted));
        EXPECT_TRUE(objectsOfType(ObjectType::Plant).empty()) << "the garden outlived its screen";
        if (game == 0) {
            // Untended, the plants go dry and lose heart within about a minute.
            EXPECT_GT(lasted, 45.f);
        }

        // The end screen goes back by itself in the first update past 7 s, so 7.1 s leaves a
        // little room for that frame.
        EXPECT_TRUE(runUntil([&] { return current(menu); }, 7.1f)) << "the end screen stayed";
    }

    const Built& first = games[0];
    const Built& second = games[1];
    EXPECT_EQ(first.plants, kShippedPlants);
    EXPECT_GE(first.cows, 2u);
    EXPECT_EQ(second.objects, first.objects);
    EXPECT_EQ(second.plants, first.plants);
    EXPECT_EQ(second.cows, first.cows);
    EXPECT_EQ(second.layerSizes, first.layerSizes);
    EXPECT_EQ(second.colliders, first.colliders);
    // Sixty rows show that play replaced the 3 x 3 grid of sevens; two leftovers would otherwise
    // compare equal.
    ASSERT_EQ(first.walkGrid.size(), 60u);
    EXPECT_EQ(second.walkGrid, first.walkGrid);

    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(sfmlErrors.text(), "");
}

TEST_F(GameFlowTest, EveryScreenLeavesTheObjectsTheLayersAndTheAssetsEmpty)
{
    const std::pair<const char*, std::shared_ptr<GameState>> screens[] {
        {StateName::Menu, menu}, {StateName::Play, play}, {StateName::End, end}};
    for (const auto& [name, state] : screens) {
        EXPECT_EQ(enter(name), "") << name;
        ASSERT_TRUE(current(state)) << name;
        // These must hold first, or finding the managers empty after exit() would prove nothing.
        ASSERT_FALSE(GameObjectManager::getInstance().getGameObjects().empty()) << name;
        ASSERT_FALSE(RenderManager::getInstance().getLayers().empty()) << name;
        ASSERT_GT(AssetManager::getInstance().size(), 0u) << name;
        // The font every screen writes with, from the file the screens share.
        EXPECT_NE(AssetManager::getInstance().getFont(FontKey::Text), nullptr) << name;

        // Called directly, with no next screen entered, so nothing new has filled the managers
        // when they are checked.
        state->exit();
        EXPECT_TRUE(GameObjectManager::getInstance().getGameObjects().empty()) << name;
        EXPECT_TRUE(RenderManager::getInstance().getLayers().empty()) << name;
        EXPECT_EQ(AssetManager::getInstance().size(), 0u) << name;
    }
}

}
}
