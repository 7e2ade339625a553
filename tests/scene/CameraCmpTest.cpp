/*
 * Exercises a camera component that follows an object's animation frame, shakes on request and
 * keeps its view inside a map. The fixture puts a 32 x 32 frame at (100, 200); the tests then move
 * the player or ask for a shake, advance the camera with a chosen frame time and read the result
 * from its own view. Time passes only through the argument of update, so durations are exact and
 * nothing waits on a clock. The render target sees the view only once draw is called.
 */
#include "scene/CameraCmp.hpp"
#include "physics/PhysicsFixtures.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace loam {
namespace {

class CameraCmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player->setPosition(100, 200);
        // The camera centres on the frame of the target's animation, so without one there would be
        // nothing to follow.
        test::addAnimation(*player, 32, 32);
        camera->setTarget(player);
        ASSERT_TRUE(camera->init());
    }

    // Declared before the camera, whose initializer dereferences it.
    std::shared_ptr<GameObject> player = std::make_shared<GameObject>("Player");
    sf::RenderTexture target;
    std::shared_ptr<CameraCmp> camera = std::make_shared<CameraCmp>(*player, target, sf::Vector2f(960, 540));
    // The frame's centre, not the player's position: 100 + 32 / 2 and 200 + 32 / 2.
    const sf::Vector2f followed {116, 216};
};

TEST_F(CameraCmpTest, ShowsAZoomedViewCentredOnTheTargetsFrame)
{
    EXPECT_FLOAT_EQ(camera->getView().getSize().x, 960.f * 0.42f);
    EXPECT_FLOAT_EQ(camera->getView().getSize().y, 540.f * 0.42f);

    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);
    // After update alone the target still has its old view; draw is what hands the camera's view
    // over.
    EXPECT_NE(target.getView().getCenter(), followed);
    camera->draw();
    EXPECT_EQ(target.getView().getCenter(), followed);
    EXPECT_EQ(target.getView().getSize(), camera->getView().getSize());

    player->setPosition(-40, 10.5f);
    camera->update(1.f / 60.f);
    // -40 + 16 and 10.5 + 16: a half pixel in the target's position is kept, not rounded away.
    EXPECT_EQ(camera->getView().getCenter(), sf::Vector2f(-24, 26.5f));
}

TEST_F(CameraCmpTest, KeepsItsCentreWithoutAFrameToFollow)
{
    camera->update(1.f / 60.f);

    auto plain = std::make_shared<GameObject>("plain");
    plain->setPosition(500, 500);
    // This object has no animation, so the centre must stay at (116, 216) and not move towards
    // (500, 500).
    camera->setTarget(plain);
    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);

    // Gives up the test's own reference, so the update after it must cope with a target that may
    // be gone.
    plain.reset();
    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);
}

TEST_F(CameraCmpTest, ShakesByWholePixelsOfAtMostFivePerAxis)
{
    std::set<float> seenX;
    std::set<float> seenY;
    // Twenty shakes of 1.5 seconds at 60 frames a second give about 1800 samples, plenty for every
    // possible offset to turn up.
    for (int shake = 0; shake < 20; ++shake) {
        camera->shake();
        while (camera->isShaking()) {
            camera->update(1.f / 60.f);
            // No map is set here, so the distance from the followed centre is the shake's offset
            // alone.
            const sf::Vector2f offset = camera->getView().getCenter() - followed;
            ASSERT_EQ(offset.x, std::round(offset.x));
            ASSERT_EQ(offset.y, std::round(offset.y));
            ASSERT_LE(std::fabs(offset.x), 5.f);
            ASSERT_LE(std::fabs(offset.y), 5.f);
            seenX.insert(offset.x);
            seenY.insert(offset.y);
        }
    }
    // The whole numbers from -5 to 5 are 11 values, so both extremes and zero must have occurred
    // on each axis.
    EXPECT_EQ(seenX.size(), 11u);
    EXPECT_EQ(seenY.size(), 11u);

    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);
}

TEST_F(CameraCmpTest, AShakeLastsOneAndAHalfSecondsOfFrameTime)
{
    const struct {
        const char* name;
        // The frame before which shake is called again; -1 matches no frame.
        int repeatAfterFrames;
    } cases[] = {
        {"one request", -1},
        {"a second request one second in", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->shake();
        // Six frames of 0.25 make exactly 1.5, without rounding in binary, and at that point the
        // shake still counts as running; the seventh frame ends it. In the second case the repeat
        // comes after 4 x 0.25 = 1 second and must not extend the shake.
        for (int frame = 0; frame < 6; ++frame) {
            if (frame == c.repeatAfterFrames)
                camera->shake();
            camera->update(0.25f);
            EXPECT_TRUE(camera->isShaking()) << "after frame " << frame + 1;
        }
        camera->update(0.25f);
        EXPECT_FALSE(camera->isShaking());
    }
}

TEST_F(CameraCmpTest, AShakeStartedInALongFrameLastsThatFrameOnly)
{
    camera->shake();
    // 1.6 is more than the whole 1.5 seconds, so a single update both starts and ends the shake.
    camera->update(1.6f);
    EXPECT_FALSE(camera->isShaking());
    camera->update(0.25f);
    EXPECT_EQ(camera->getView().getCenter(), followed);

    // A new request counts from zero: the 1.6 seconds of the last shake must not shorten it.
    camera->shake();
    camera->update(0.25f);
    EXPECT_TRUE(camera->isShaking());
}

// The view is 403.2 x 226.8. The farmer's 32 x 32 frame is centred on `centre`; each map is set
// beside the world's origin so that an edge at 0 passes for no edge.
TEST_F(CameraCmpTest, StopsAtTheMapsEdgesWhereTheMapIsLargerAndCentresWhereItIsSmaller)
{
    // Spans -100 to 540 by 50 to 530. With half a view of 201.6 x 113.4 the centre may lie from
    // 101.6 to 338.4 across and from 163.4 to 416.6 down.
    const sf::FloatRect large(-100.f, 50.f, 640.f, 480.f);
    // Smaller than the view on both axes, so the centre is fixed at the map's own: 40 + 160 and
    // -30 + 80.
    const sf::FloatRect small(40.f, -30.f, 320.f, 160.f);
    // The axes are treated apart: x stops between 201.6 and 598.4, while y stays at 80 because 160
    // is less than 226.8.
    const sf::FloatRect wideAndLow(0.f, 0.f, 800.f, 160.f);
    const sf::FloatRect narrowAndTall(0.f, 0.f, 300.f, 900.f);
    const struct {
        const char* where;
        sf::FloatRect map;
        sf::Vector2f centre;
        sf::Vector2f shown;
    } cases[] = {
        {"the middle of a large map", large, {200.f, 300.f}, {200.f, 300.f}},
        {"its west edge", large, {-90.f, 300.f}, {101.6f, 300.f}},
        {"its east edge", large, {535.f, 300.f}, {338.4f, 300.f}},
        {"its north edge", large, {200.f, 60.f}, {200.f, 163.4f}},
        {"its south edge", large, {200.f, 525.f}, {200.f, 416.6f}},
        {"its north-west corner", large, {-100.f, 50.f}, {101.6f, 163.4f}},
        {"its north-east corner", large, {540.f, 50.f}, {338.4f, 163.4f}},
        {"its south-west corner", large, {-100.f, 530.f}, {101.6f, 416.6f}},
        {"its south-east corner", large, {540.f, 530.f}, {338.4f, 416.6f}},
        {"beyond it altogether", large, {5000.f, -5000.f}, {338.4f, 163.4f}},
        {"the middle of a small map", small, {200.f, 50.f}, {200.f, 50.f}},
        {"its west edge", small, {40.f, 50.f}, {200.f, 50.f}},
        {"its east edge", small, {360.f, 50.f}, {200.f, 50.f}},
        {"its north-west corner", small, {40.f, -30.f}, {200.f, 50.f}},
        {"its south-east corner", small, {360.f, 130.f}, {200.f, 50.f}},
        {"a wide, low map's west edge", wideAndLow, {10.f, 10.f}, {201.6f, 80.f}},
        {"its middle", wideAndLow, {400.f, 150.f}, {400.f, 80.f}},
        {"its east edge", wideAndLow, {790.f, 150.f}, {598.4f, 80.f}},
        {"a narrow, tall map's north edge", narrowAndTall, {10.f, 10.f}, {150.f, 113.4f}},
        {"its middle", narrowAndTall, {290.f, 450.f}, {150.f, 450.f}},
        {"its south edge", narrowAndTall, {290.f, 890.f}, {150.f, 786.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        camera->keepWithin(c.map);
        // The position is the frame's top left corner, half a frame from its centre.
        player->setPosition(c.centre - sf::Vector2f(16.f, 16.f));
        camera->update(1.f / 60.f);
        EXPECT_NEAR(camera->getView().getCenter().x, c.shown.x, 1e-3f);
        EXPECT_NEAR(camera->getView().getCenter().y, c.shown.y, 1e-3f);
    }
}

TEST_F(CameraCmpTest, AShakeAtTheMapsEdgeNeverShowsWhatLiesBeyond)
{
    const sf::FloatRect map(0.f, 0.f, 640.f, 480.f);
    camera->keepWithin(map);
    // Puts the frame's centre on the map's corner (0, 0), so the view already rests against two
    // edges and an offset to the left or upwards would leave the map.
    player->setPosition(-16.f, -16.f);
    std::set<float> seenX;
    for (int shake = 0; shake < 10; ++shake) {
        camera->shake();
        while (camera->isShaking()) {
            camera->update(1.f / 60.f);
            const sf::View& view = camera->getView();
            const sf::Vector2f topLeft = view.getCenter() - view.getSize() * 0.5f;
            ASSERT_GE(topLeft.x, 0.f);
            ASSERT_GE(topLeft.y, 0.f);
            seenX.insert(view.getCenter().x);
        }
    }
    // Offsets to the left all end at the same edge, so a second x value proves that the shake is
    // limited there and not switched off.
    EXPECT_GT(seenX.size(), 1u) << "the offsets that pull inwards still shake the view";
}

}
}
