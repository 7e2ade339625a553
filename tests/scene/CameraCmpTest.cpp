/*
 * Steps a camera component through hand-picked frame times and checks the view it works out: its
 * centre, its zoom and the offset a shake adds. In the fixture one object carries both the camera
 * and the animation frame being followed, so moving that object moves the expected centre. An
 * update changes the camera's own view, and a draw then hands that view to the render target. The
 * shake tests depend on the frame times they pass in, not on a real clock.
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
        // The 32 x 32 frame gives the camera a middle to centre on; an object without one is not
        // followed.
        test::addAnimation(*player, 32, 32);
        camera->setTarget(player);
        ASSERT_TRUE(camera->init());
    }

    std::shared_ptr<GameObject> player = std::make_shared<GameObject>("Player");
    sf::RenderTexture target;
    std::shared_ptr<CameraCmp> camera = std::make_shared<CameraCmp>(*player, target, sf::Vector2f(960, 540));
    // The position plus half the frame: 100 + 16 = 116 and 200 + 16 = 216.
    const sf::Vector2f followed {116, 216};
};

TEST_F(CameraCmpTest, ShowsAZoomedViewCentredOnTheTargetsFrame)
{
    // 960 * 0.42 = 403.2 and 540 * 0.42 = 226.8 world units.
    EXPECT_FLOAT_EQ(camera->getView().getSize().x, 960.f * 0.42f);
    EXPECT_FLOAT_EQ(camera->getView().getSize().y, 540.f * 0.42f);

    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);
    // The update alone must not touch the target; its view changes with the draw below.
    EXPECT_NE(target.getView().getCenter(), followed);
    camera->draw();
    EXPECT_EQ(target.getView().getCenter(), followed);
    EXPECT_EQ(target.getView().getSize(), camera->getView().getSize());

    player->setPosition(-40, 10.5f);
    camera->update(1.f / 60.f);
    // -40 + 16 = -24 and 10.5 + 16 = 26.5: the half is kept, so the centre is not rounded to whole
    // pixels.
    EXPECT_EQ(camera->getView().getCenter(), sf::Vector2f(-24, 26.5f));
}

TEST_F(CameraCmpTest, KeepsItsCentreWithoutAFrameToFollow)
{
    // Puts the centre at a known place, which the two updates below must leave alone: first with a
    // target that has no frame, then after the test has let go of that target.
    camera->update(1.f / 60.f);

    auto plain = std::make_shared<GameObject>("plain");
    plain->setPosition(500, 500);
    camera->setTarget(plain);
    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);

    plain.reset();
    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);
}

TEST_F(CameraCmpTest, ShakesByWholePixelsOfAtMostFivePerAxis)
{
    // Whole offsets from -5 to 5 are 11 values. Twenty shakes of about 90 updates give some 1800
    // samples an axis, enough to meet each value.
    std::set<float> seenX;
    std::set<float> seenY;
    for (int shake = 0; shake < 20; ++shake) {
        camera->shake();
        while (camera->isShaking()) {
            camera->update(1.f / 60.f);
            const sf::Vector2f offset = camera->getView().getCenter() - followed;
            ASSERT_EQ(offset.x, std::round(offset.x));
            ASSERT_EQ(offset.y, std::round(offset.y));
            ASSERT_LE(std::fabs(offset.x), 5.f);
            ASSERT_LE(std::fabs(offset.y), 5.f);
            seenX.insert(offset.x);
            seenY.insert(offset.y);
        }
    }
    EXPECT_EQ(seenX.size(), 11u);
    EXPECT_EQ(seenY.size(), 11u);

    // One more update after the shake has ended brings the centre back exactly.
    camera->update(1.f / 60.f);
    EXPECT_EQ(camera->getView().getCenter(), followed);
}

TEST_F(CameraCmpTest, AShakeLastsOneAndAHalfSecondsOfFrameTime)
{
    const struct {
        const char* name;
        // Counts frames of 0.25 s, so 4 means one second in; -1 matches no frame.
        int repeatAfterFrames;
    } cases[] = {
        {"one request", -1},
        {"a second request one second in", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->shake();
        // Six updates of 0.25 s make exactly 1.5 s, at which the shake still runs; the seventh
        // ends it. A quarter has no rounding error in a float, so the limit is met exactly. The
        // repeated request must not lengthen the shake.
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
    // 1.6 s is past the 1.5 s limit in a single step.
    camera->update(1.6f);
    EXPECT_FALSE(camera->isShaking());
    camera->update(0.25f);
    EXPECT_EQ(camera->getView().getCenter(), followed);

    // A new shake counts from zero: time left over from the long frame would end it too early.
    camera->shake();
    camera->update(0.25f);
    EXPECT_TRUE(camera->isShaking());
}

}
}
