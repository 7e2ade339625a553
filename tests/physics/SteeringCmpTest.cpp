/*
 * Drives a SteeringCmp by hand over a 60 by 60 grid of walkable cells: init() plans a path of
 * cells to a plant registered in GameObjectManager, and update() walks the cow along it once
 * setActive(true) has been called. The path is stored goal first, so the waypoint walked to is the
 * one at its back, and an empty path ends the trip. WalkGrid and the object manager are shared
 * state, which is why tests put them back. Some tests move the cow between init() and update() to
 * choose its exact distance from the waypoint.
 */
#include "physics/PhysicsFixtures.hpp"
#include "physics/SteeringCmp.hpp"
#include "physics/WalkGrid.hpp"
#include "scene/GameObjectManager.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace loam {
namespace {

class SteeringCmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        // Copied before the next line overwrites the global grid, or TearDown() would restore the
        // test grid.
        savedGrid = WalkGrid;
        WalkGrid.assign(60, std::vector<int>(60, 1));
        cow.setType(ObjectType::Cow);
        animation = test::addAnimation(cow, 32, 32, {2, 32, 40});
        cow.addComponent(steering);
    }

    void TearDown() override
    {
        GameObjectManager::getInstance().clear();
        WalkGrid = savedGrid;
    }

    std::shared_ptr<GameObject> addPlant(const std::string& id, sf::Vector2f position)
    {
        auto plant = std::make_shared<GameObject>(id);
        plant->setType(ObjectType::Plant);
        plant->setPosition(position);
        GameObjectManager::getInstance().addGameObject(plant);
        return plant;
    }

    std::vector<std::vector<int>> savedGrid;
    // Declared before steering, whose initialiser uses it: members are built in declaration order.
    GameObject cow {"Cow1"};
    std::shared_ptr<SpriteAnimationCmp> animation;
    std::shared_ptr<SteeringCmp> steering = std::make_shared<SteeringCmp>(cow, 16.f);
};

// A coordinate is divided by 16, cut toward zero and raised by one, y giving the row and x the
// column: (37.9, 20) gives 2.37 and 1.25, so row 2, column 3. Cutting toward zero puts x = -5 in
// the same column as 0, while y = -20 falls to row 0.
TEST_F(SteeringCmpTest, CellsLieOneRowAndOneColumnPastTheirTile)
{
    const struct {
        sf::Vector2f point;
        GridCell cell;
    } cases[] = {
        {{37.9f, 20.0f}, {2, 3}},
        {{0.f, 0.f}, {1, 1}},
        {{15.99f, 16.f}, {2, 1}},
        {{-5.f, -20.f}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(steering->cellOf(c.point), c.cell);
    }
    // The added one is not taken off again, so the point is the far corner of the tile that spans
    // 32 to 48 across and 16 to 32 down.
    EXPECT_EQ(steering->pointOf({2, 3}), sf::Vector2f(48, 32));
}

TEST_F(SteeringCmpTest, PlansAPathToThePlantsCell)
{
    cow.setPosition(20, 20);
    addPlant("Plant1", {50, 20});
    EXPECT_TRUE(steering->init());
    // The path holds both ends: the plant's cell {2, 4} first and the cow's own {2, 2} last.
    EXPECT_EQ(steering->getPath(), (std::vector<GridCell> {{2, 4}, {2, 3}, {2, 2}}));
}

// init() returns true even when it plans nothing, so only the path tells the outcomes apart.
TEST_F(SteeringCmpTest, KeepsItsPathWhenThereIsNothingToWalkTo)
{
    cow.setPosition(20, 20);
    const auto plant = addPlant("Plant1", {50, 20});
    ASSERT_TRUE(steering->init());
    const auto planned = steering->getPath();

    // Only a cell of exactly 1 is walkable, for the goal as for the search.
    for (const int blocked : {0, 2, -1}) {
        WalkGrid[2][4] = blocked;
        EXPECT_TRUE(steering->init());
        EXPECT_EQ(steering->getPath(), planned) << "the goal's cell holds " << blocked;
    }

    // 2000 / 16 + 1 is column 126, past the grid's 60.
    plant->setPosition(2000, 20);
    EXPECT_TRUE(steering->init());
    EXPECT_EQ(steering->getPath(), planned);

    GameObjectManager::getInstance().clear();
    EXPECT_TRUE(steering->init());
    EXPECT_EQ(steering->getPath(), planned);
}

TEST_F(SteeringCmpTest, AnUnreachablePlantEmptiesThePathAndTheTripEndsAtOnce)
{
    cow.setPosition(20, 20);
    addPlant("Plant1", {50, 20});
    // The goal's own cell stays 1, so it is the search that fails here, not the check of the goal.
    // The diagonal neighbours stay open too, which shows that a path cannot step diagonally.
    WalkGrid[1][4] = WalkGrid[3][4] = WalkGrid[2][5] = WalkGrid[2][3] = 0;
    EXPECT_TRUE(steering->init());
    EXPECT_TRUE(steering->getPath().empty());

    // Not active yet, so even an empty path does not end the trip.
    steering->update(0.1f);
    EXPECT_FALSE(steering->isArrived());
    steering->setActive(true);
    steering->update(0.1f);
    EXPECT_TRUE(steering->isArrived());
    EXPECT_EQ(cow.getPosition(), sf::Vector2f(20, 20));
}

TEST_F(SteeringCmpTest, OvershootsAWaypointAndTakesItOnTheWayBack)
{
    cow.setPosition(32, 16);
    addPlant("Plant1", {32, 16});
    ASSERT_TRUE(steering->init());
    ASSERT_EQ(steering->getPath(), (std::vector<GridCell> {{2, 3}}));
    steering->setActive(true);

    // Half a pixel short of the waypoint at (48, 32), a step of 50 * 0.83 / 50 = 0.83 px carries
    // the cow past it to 48.33. It ends nearer than it began, 0.33 against 0.5, and the waypoint
    // stays.
    cow.setPosition(47.5f, 32.f);
    steering->update(0.83f / 50.f);
    EXPECT_NEAR(cow.getPosition().x, 48.33f, 1e-4f);
    EXPECT_EQ(steering->getPath().size(), 1u);

    // The step back ends farther away than it began, 0.5 against 0.33, and the waypoint is taken.
    // Arrival is reported by the next update, which finds the path empty.
    steering->update(0.83f / 50.f);
    EXPECT_NEAR(cow.getPosition().x, 47.5f, 1e-4f);
    EXPECT_TRUE(steering->getPath().empty());
    EXPECT_FALSE(steering->isArrived());
    steering->update(0.1f);
    EXPECT_TRUE(steering->isArrived());
}

TEST_F(SteeringCmpTest, TakesAWaypointCloserThanAFifthOfAPixelAtOnce)
{
    cow.setPosition(32, 16);
    addPlant("Plant1", {32, 16});
    ASSERT_TRUE(steering->init());
    steering->setActive(true);

    // From 0.1 px away the waypoint is taken in the same update, yet the full 0.83 px is still
    // walked.
    cow.setPosition(47.9f, 32.f);
    steering->update(0.83f / 50.f);
    EXPECT_NEAR(cow.getPosition().x, 48.73f, 1e-4f);
    EXPECT_FLOAT_EQ(cow.getPosition().y, 32.f);
    EXPECT_TRUE(steering->getPath().empty());

    // Far off, a step that does not reach the waypoint leaves it in place.
    cow.setPosition(32, 16);
    ASSERT_TRUE(steering->init());
    cow.setPosition(40.f, 32.f);
    steering->update(0.1f);
    EXPECT_FLOAT_EQ(cow.getPosition().x, 45.f);
    EXPECT_EQ(steering->getPath().size(), 1u);
}

TEST_F(SteeringCmpTest, ReachesAFarPlantAtASteadySixtyFramesASecond)
{
    cow.setPosition(40, 60);
    addPlant("Plant1", {300, 200});
    ASSERT_TRUE(steering->init());
    const GridCell goal = steering->getPath().front();
    ASSERT_EQ(goal, GridCell(13, 19));
    steering->setActive(true);

    // About 460 px of path: a little over 9 s at 50 px/s.
    int frames = 0;
    // The cap of 720 frames, 12 s of game time, ends the loop should the cow never arrive.
    while (!steering->isArrived() && frames < 12 * 60) {
        steering->update(1.f / 60.f);
        ++frames;
    }
    EXPECT_TRUE(steering->isArrived());
    EXPECT_LT(frames, 10 * 60);
    const sf::Vector2f offset = cow.getPosition() - steering->pointOf(goal);
    EXPECT_LT(std::sqrt(offset.x * offset.x + offset.y * offset.y), 50.f / 60.f);
}

// The cow turns only when the horizontal part of its way is at least as large as the vertical one,
// to 32 for right and 40 for left: {3, 10} keeps 40, {10, 10} turns to 32.
TEST_F(SteeringCmpTest, WalksAtFiftyPixelsASecondAndFacesLeftOrRightOnly)
{
    const sf::Vector2f waypoint(160, 160);
    const struct {
        const char* name;
        sf::Vector2f toWaypoint;
        int facing;
        int expected;
    } cases[] = {
        {"right", {10, 0}, 40, 32},
        {"left", {-10, 0}, 32, 40},
        {"straight down keeps facing left", {0, 10}, 40, 40},
        {"straight up keeps facing right", {0, -10}, 32, 32},
        {"mostly down", {3, 10}, 40, 40},
        {"even diagonal counts as horizontal", {10, 10}, 40, 32},
        {"even diagonal to the left", {-10, -10}, 32, 40},
        {"already facing right", {10, 2}, 32, 32},
    };
    addPlant("Plant1", {159, 159});
    // Set once for the whole loop, which needs init() to leave the component active.
    steering->setActive(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cow.setPosition(150, 150);
        ASSERT_TRUE(steering->init());
        // Cow and plant share a cell, so the path is one waypoint and the cow can be placed at any
        // offset from it.
        ASSERT_EQ(steering->getPath(), (std::vector<GridCell> {{10, 10}}));
        const sf::Vector2f start = waypoint - c.toWaypoint;
        cow.setPosition(start);
        animation->setAnimation(c.facing);

        steering->update(0.1f);
        const float length = std::sqrt(c.toWaypoint.x * c.toWaypoint.x + c.toWaypoint.y * c.toWaypoint.y);
        const sf::Vector2f expected = start + c.toWaypoint / length * 5.f;
        EXPECT_NEAR(cow.getPosition().x, expected.x, 1e-4f);
        EXPECT_NEAR(cow.getPosition().y, expected.y, 1e-4f);
        EXPECT_EQ(animation->getAnimation(), c.expected);
        EXPECT_FALSE(steering->getPath().empty());
    }
}

TEST(SteeringWithoutAnimationTest, WalksWithoutTurning)
{
    test::resetGame();
    const auto saved = WalkGrid;
    WalkGrid.assign(60, std::vector<int>(60, 1));
    auto plant = std::make_shared<GameObject>("Plant1");
    plant->setType(ObjectType::Plant);
    plant->setPosition(16, 16);
    GameObjectManager::getInstance().addGameObject(plant);

    GameObject cow("Cow1");
    SteeringCmp steering(cow, 16.f);
    cow.setPosition(0, 16);
    ASSERT_TRUE(steering.init());
    // The cow's own cell {2, 1} is walked to first. Its point (16, 32) lies 16 px right of and 16
    // px below the cow, hence a 5 px step split evenly over both axes, about 3.54 px each.
    ASSERT_EQ(steering.getPath(), (std::vector<GridCell> {{2, 2}, {2, 1}}));
    steering.setActive(true);
    steering.update(0.1f);
    const float diagonalStep = 5.f / std::sqrt(2.f);
    EXPECT_NEAR(cow.getPosition().x, diagonalStep, 1e-4f);
    EXPECT_NEAR(cow.getPosition().y, 16.f + diagonalStep, 1e-4f);

    GameObjectManager::getInstance().clear();
    WalkGrid = saved;
}

}
}
