/*
 * Takes a plant through its states Wandering, Warning and Exploding and looks at its state,
 * animation, position and sound along the way. The fixture puts a plant with animation, needs and
 * behaviour components on one GameObject and gives it a bed to walk in. Tests of a single decision
 * call think(), which sets the needs and updates the behaviour alone; tests of a sequence go
 * through GameObjectManager::update, which advances the animation and the needs as well. The
 * parameterised suites at the end play the explosion through to the plant's removal, with and
 * without player, camera and reduced motion.
 */
#include <gtest/gtest.h>

#include "app/AssetKeys.hpp"
#include "app/PlayerSettings.hpp"
#include "gameplay/GardenFixtures.hpp"
#include "gameplay/PatchCmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "support/MixerHold.hpp"
#include "support/TestSupport.hpp"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace loam {
namespace {

// Pairs of animation key and frame count, in the order of the sheet's rows: key 27 with 7 frames
// is row 9, key 30 with 6 frames is row 12. The 13 pairs match the 13 rows given to
// SpriteAnimationCmp, and no count exceeds its 7 columns. Moving a pair changes the rows that the
// motion test looks for.
const std::vector<std::pair<int, int>> kPlantTable {{4, 4}, {6, 4}, {5, 4}, {3, 6}, {1, 6}, {0, 6}, {24, 4},
    {25, 4}, {26, 4}, {27, 7}, {28, 7}, {29, 2}, {30, 6}};

/// A plant made as the factory makes one, at 4 frames a second so that a
/// quarter-second update is exactly one frame, in a bed at (100, 100, 64, 64).
class PlantAICmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        bed = std::make_shared<GameObject>("Bed");
        bed->addComponent(std::make_shared<PatchCmp>(*bed, sf::FloatRect(100.f, 100.f, 64.f, 64.f)));
        GameObjectManager::getInstance().addGameObject(bed);

        plant = std::make_shared<GameObject>("Rose0");
        plant->setType(ObjectType::Plant);
        sheet = std::make_shared<sf::Texture>();
        ASSERT_TRUE(sheet->create(224, 416));
        animation = std::make_shared<SpriteAnimationCmp>(
            *plant, RenderManager::getInstance().getWindow(), 7, 13, false, 4.f, sheet);
        animation->addAnimations(kPlantTable);
        animation->setAnimation(4);
        needs = std::make_shared<PlantCmp>(*plant);
        ai = std::make_shared<PlantAICmp>(*plant, bed);
        // The animation goes in ahead of the behaviour, since the explosion test expects the
        // behaviour to react to frame 5 in the same update that reaches it.
        plant->addComponent(animation);
        plant->addComponent(needs);
        plant->addComponent(ai);
        // The offset puts the plant's centre at 116 + 16 = 132 on both axes, the middle of the
        // bed, where the walking tests start.
        plant->setCenterOffset(sf::Vector2f(16.f, 16.f));
        plant->setPosition(116.f, 116.f);
        ASSERT_TRUE(plant->init());
        GameObjectManager::getInstance().addGameObject(plant);
    }

    /// Only the behaviour, with the needs held where the test puts them.
    void think(float sanity, bool regenerating, float deltaTime = 0.25f)
    {
        // Writing the needs and skipping PlantCmp::update keeps decay and recovery from altering
        // them. The animation frame stands still too, so what changes comes from this one
        // behaviour update.
        needs->sanity = sanity;
        needs->regenerating = regenerating;
        ai->update(deltaTime);
    }

    std::shared_ptr<GameObject> bed;
    std::shared_ptr<GameObject> plant;
    std::shared_ptr<sf::Texture> sheet;
    std::shared_ptr<SpriteAnimationCmp> animation;
    std::shared_ptr<PlantCmp> needs;
    std::shared_ptr<PlantAICmp> ai;
};

struct StateCase {
    float sanity;
    bool regenerating;
    int from;
    int to;
    int animation;
};

// Warning begins at 50 or less without recovery: 50 warns, 50.01 does not, and a recovering plant
// wanders even at 10. The state moves one step an update, so -20 from Wandering gives Warning and
// 0 from Warning gives Exploding. Exploding is final, even at 100 and recovering.
TEST_F(PlantAICmpTest, StateFollowsSanityAndRecovery)
{
    // Animation 6 marks "not switched by the state change".
    const std::vector<StateCase> cases = {
        {50.f, true, PlantAICmp::Wandering, PlantAICmp::Wandering, 6},
        {50.f, false, PlantAICmp::Wandering, PlantAICmp::Warning, 24},
        {50.01f, false, PlantAICmp::Warning, PlantAICmp::Wandering, 6},
        {10.f, true, PlantAICmp::Warning, PlantAICmp::Wandering, 6},
        {30.f, false, PlantAICmp::Warning, PlantAICmp::Warning, 6},
        {0.f, false, PlantAICmp::Warning, PlantAICmp::Exploding, 27},
        {-20.f, false, PlantAICmp::Wandering, PlantAICmp::Warning, 24},
        {100.f, true, PlantAICmp::Exploding, PlantAICmp::Exploding, 6},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sanity << (c.regenerating ? " recovering" : "") << " from " << c.from);
        ai->state = c.from;
        // A wait that has begun and is not over keeps a wandering plant from choosing an animation
        // itself, which would replace the marker 6.
        ai->timer = 1.f;
        animation->setAnimation(6);
        think(c.sanity, c.regenerating, 0.f);
        EXPECT_EQ(ai->state, c.to);
        EXPECT_EQ(animation->getAnimation(), c.animation);
    }
}

TEST_F(PlantAICmpTest, APlungeBelowZeroStillWarnsForOneUpdate)
{
    // The manager runs PlantCmp too: needs at 0 make it clear the recovery flag, and a deltaTime
    // of 0 leaves sanity as written. So 60 still wanders, and -5 must show animation 24 for one
    // update before 27.
    needs->water = 0.f;
    needs->heart = 0.f;
    needs->sanity = 60.f;
    GameObjectManager::getInstance().update(0.f);
    EXPECT_EQ(ai->state, PlantAICmp::Wandering);

    needs->sanity = -5.f;
    GameObjectManager::getInstance().update(0.f);
    EXPECT_EQ(ai->state, PlantAICmp::Warning);
    EXPECT_EQ(animation->getAnimation(), 24);
    GameObjectManager::getInstance().update(0.f);
    EXPECT_EQ(ai->state, PlantAICmp::Exploding);
    EXPECT_EQ(animation->getAnimation(), 27);
}

TEST_F(PlantAICmpTest, StandsUntilTheWaitIsOverThenWalksToARandomPointOfTheBed)
{
    // Three seconds do not yet end the wait; the quarter second that follows does.
    think(100.f, true, 3.f);
    EXPECT_FALSE(ai->moving);
    EXPECT_EQ(animation->getAnimation(), 4);

    std::srand(1234);
    // Draws two numbers and seeds again, so that the behaviour receives the same pair, first for x
    // and then for y. Another rand() call ahead of these in the update would shift the pair and
    // fail the test.
    const int r1 = std::rand();
    const int r2 = std::rand();
    std::srand(1234);
    think(100.f, true, 0.25f);
    EXPECT_TRUE(ai->moving);
    EXPECT_EQ(animation->getAnimation(), 3);
    const double range = static_cast<double>(RAND_MAX);
    // The quotient runs from 0 to 1 with both ends included, so a coordinate lies from 100 to 164.
    // The sum is done in double and narrowed last, because the target is compared exactly.
    const sf::Vector2f target(static_cast<float>(r1 / range * 64.0 + 100.0), static_cast<float>(r2 / range * 64.0 + 100.0));
    EXPECT_EQ(ai->target, target);
    // Inside the bed (100, 100, 64, 64), whatever the C library's RAND_MAX.
    EXPECT_GE(ai->target.x, 100.f);
    EXPECT_LE(ai->target.x, 164.f);
    EXPECT_GE(ai->target.y, 100.f);
    EXPECT_LE(ai->target.y, 164.f);

    // Each update covers the share deltaTime of the way left to the centre.
    const sf::Vector2f centre(132.f, 132.f);
    // The position is the centre less the offset of 16. With a target x of 164 the centre would go
    // to 132 * 0.75 + 164 * 0.25 = 140 and the position to 124.
    const sf::Vector2f expected = centre * 0.75f + target * 0.25f - sf::Vector2f(16.f, 16.f);
    EXPECT_NEAR(plant->getPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(plant->getPosition().y, expected.y, 1e-3f);
}

TEST_F(PlantAICmpTest, ArrivesWithinTwoPixelsAndStillTakesTheStep)
{
    // The target is 1.5 pixels from the centre at 132, which counts as arrived. Half of that is
    // still walked, taking x from 116 to 116.75. The idle animation 4 comes with the next update,
    // which also counts its 0.5 seconds into the new wait.
    ai->moving = true;
    ai->timer = 5.f;
    ai->target = sf::Vector2f(133.5f, 132.f);
    animation->setAnimation(3);
    think(100.f, true, 0.5f);
    EXPECT_FALSE(ai->moving);
    EXPECT_EQ(ai->timer, 0.f);
    EXPECT_FLOAT_EQ(plant->getPosition().x, 116.75f);

    think(100.f, true, 0.5f);
    EXPECT_EQ(animation->getAnimation(), 4);
    EXPECT_EQ(ai->timer, 0.5f);
}

TEST_F(PlantAICmpTest, AWarningPlantHoldsItsWalkAndTimer)
{
    // A warning suspends the walk without dropping it. When sanity is back at 80 the plant goes on
    // to the old target, and half of the 28 pixels from 132 to 160 takes x from 116 to 130.
    ai->moving = true;
    ai->timer = 4.f;
    ai->target = sf::Vector2f(160.f, 160.f);
    think(40.f, false, 0.5f);
    EXPECT_EQ(plant->getPosition(), sf::Vector2f(116.f, 116.f));
    EXPECT_EQ(ai->timer, 4.f);

    think(80.f, true, 0.5f);
    EXPECT_TRUE(ai->moving);
    EXPECT_EQ(ai->target, sf::Vector2f(160.f, 160.f));
    EXPECT_FLOAT_EQ(plant->getPosition().x, 130.f);
}

TEST_F(PlantAICmpTest, WithoutABedToReadTheWalkKeepsItsTarget)
{
    // Held for the whole loop, so the first walker finds an object without a PatchCmp while the
    // second has no object at all.
    const auto noBed = std::make_shared<GameObject>("NotABed");
    const std::vector<std::shared_ptr<PlantAICmp>> walkers = {
        std::make_shared<PlantAICmp>(*plant, noBed),
        std::make_shared<PlantAICmp>(*plant, std::weak_ptr<GameObject>()),
    };
    for (const auto& walker : walkers) {
        walker->target = sf::Vector2f(5.f, 7.f);
        // Past the wait, so an update of no length starts the walk at once.
        walker->timer = 10.f;
        walker->update(0.f);
        EXPECT_TRUE(walker->moving);
        EXPECT_EQ(walker->target, sf::Vector2f(5.f, 7.f));
    }
}

struct BlastCase {
    const char* what;
    bool player;
    // Read only when player is true, since the camera is a component of the player.
    bool camera;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& stream, const BlastCase& blast)
{
    return stream << blast.what;
}

class PlantBlastTest : public PlantAICmpTest, public ::testing::WithParamInterface<BlastCase> {};

// One update is one frame. The fifth reaches frame 5 of animation 27, switches to animation 30 and
// sets blastPending; the sixth fires the blast with its sound and, given a camera, the shake.
// Updates 7 to 10 show frames 1 to 4 of the blast, the tenth marks the plant for deletion, and the
// eleventh removes it.
TEST_P(PlantBlastTest, ExplodesOnFrameFiveBlastsNextUpdateAndGoesOnFrameFourOfTheBlast)
{
    test::GameDir dir;
    test::cacheSound(dir, SoundKey::Explosion);
    // The bang is still playing when it is looked at, however slowly the updates run.
    const test::MixerHold mixer;
    // A second init, because the one in SetUp ran before the explosion sound was cached.
    ASSERT_TRUE(ai->init());
    std::shared_ptr<CameraCmp> camera;
    if (GetParam().player) {
        auto player = std::make_shared<GameObject>("Player");
        if (GetParam().camera) {
            camera = std::make_shared<CameraCmp>(*player, RenderManager::getInstance().getWindow(),
                sf::Vector2f(960.f, 540.f));
            player->addComponent(camera);
        }
        GameObjectManager::getInstance().addGameObject(player);
    }
    needs->water = 0.f;
    needs->heart = 0.f;
    needs->sanity = -10.f;
    ai->state = PlantAICmp::Exploding;
    animation->setAnimation(27);

    GameObjectManager& objects = GameObjectManager::getInstance();
    for (int frame = 1; frame <= 4; ++frame) {
        objects.update(0.25f);
        ASSERT_EQ(animation->currentFrame, frame);
        ASSERT_FALSE(ai->blastPending);
    }
    EXPECT_EQ(animation->getAnimation(), 27);

    objects.update(0.25f);
    EXPECT_EQ(animation->currentFrame, 5);
    EXPECT_EQ(animation->getAnimation(), 30);
    EXPECT_TRUE(ai->blastPending);
    EXPECT_EQ(ai->getExplosionSound(), nullptr) << "no bang before the blast";

    // The counter runs on, so the blast starts at frame 6 mod 6.
    objects.update(0.25f);
    EXPECT_EQ(animation->currentFrame, 0);
    EXPECT_FALSE(ai->blastPending);
    ASSERT_NE(ai->getExplosionSound(), nullptr);
    EXPECT_EQ(ai->getExplosionSound()->getStatus(), sf::Sound::Playing);
    if (camera) {
        EXPECT_TRUE(camera->isShaking());
    }

    for (int frame = 1; frame <= 3; ++frame) {
        objects.update(0.25f);
        ASSERT_FALSE(plant->isMarkedForDelete()) << frame;
    }
    objects.update(0.25f);
    EXPECT_EQ(animation->currentFrame, 4);
    EXPECT_TRUE(plant->isMarkedForDelete());
    // Marking does not remove the plant: the manager still finds it until its next update.
    EXPECT_TRUE(objects.getGameObject("Rose0"));
    objects.update(0.25f);
    EXPECT_FALSE(objects.getGameObject("Rose0"));
}

INSTANTIATE_TEST_SUITE_P(Blast, PlantBlastTest,
    ::testing::Values(BlastCase {"WithTheCamera", true, true}, BlastCase {"PlayerWithoutCamera", true, false},
        BlastCase {"NoPlayer", false, false}),
    [](const ::testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.what); });

struct MotionCase {
    const char* what;
    bool reducedMotion;
};

std::ostream& operator<<(std::ostream& stream, const MotionCase& motion)
{
    return stream << motion.what;
}

class PlantMotionTest : public PlantAICmpTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(PlantMotionTest, ReducedMotionKeepsTheCameraStillAndTheSwellUnlitWhileTheBlastStillShowsAndSounds)
{
    const bool calm = GetParam().reducedMotion;
    PlayerSettings::getInstance().change([calm](Settings& settings) { settings.reducedMotion = calm; });
    test::GameDir dir;
    test::cacheSound(dir, SoundKey::Explosion);
    const test::MixerHold mixer;
    ASSERT_TRUE(ai->init());

    // A farmer of one 32 x 32 frame at (200, 200): the camera follows (216, 216).
    auto player = std::make_shared<GameObject>("Player");
    auto farmerSheet = std::make_shared<sf::Texture>();
    ASSERT_TRUE(farmerSheet->create(32, 32));
    auto farmer = std::make_shared<SpriteAnimationCmp>(
        *player, RenderManager::getInstance().getWindow(), 1, 1, false, 4.f, farmerSheet);
    farmer->addAnimations({{0, 1}});
    farmer->setAnimation(0);
    auto camera = std::make_shared<CameraCmp>(
        *player, RenderManager::getInstance().getWindow(), sf::Vector2f(960.f, 540.f));
    player->addComponent(camera);
    player->addComponent(farmer);
    player->setPosition(200.f, 200.f);
    camera->setTarget(player);
    ASSERT_TRUE(player->init());
    GameObjectManager::getInstance().addGameObject(player);

    needs->water = 0.f;
    needs->heart = 0.f;
    needs->sanity = -10.f;
    ai->state = PlantAICmp::Exploding;
    animation->setAnimation(27);

    // Row 9 of the sheet is the swell, whose frames from 4 on glow and flicker; row 12 the blast.
    const int frameSide = 32;
    // The effects last for part of the run, so these flags gather what was seen in any update and
    // are judged after the loop.
    bool moved = false;
    bool glowShown = false;
    bool blastShown = false;
    bool bangHeard = false;
    GameObjectManager& objects = GameObjectManager::getInstance();
    // Forty updates are 10 seconds, well beyond the eleven that the blast test counts. The limit
    // ends the loop if the plant is never removed.
    for (int update = 0; update < 40 && objects.getGameObject("Rose0"); ++update) {
        objects.update(0.25f);
        const sf::Vector2f offset = camera->getView().getCenter() - sf::Vector2f(216.f, 216.f);
        moved = moved || offset != sf::Vector2f();
        const sf::IntRect drawn = animation->getSprite()->getTextureRect();
        // Integer division turns the drawn rectangle back into sheet cells: a top of 288 is row 9
        // and a left of 128 is frame 4.
        glowShown = glowShown || (drawn.top / frameSide == 9 && drawn.left / frameSide >= 4);
        blastShown = blastShown || drawn.top / frameSide == 12;
        bangHeard = bangHeard || (ai->getExplosionSound() && ai->getExplosionSound()->getStatus() == sf::Sound::Playing);
    }
    EXPECT_FALSE(objects.getGameObject("Rose0")) << "the plant never went";
    EXPECT_TRUE(blastShown);
    EXPECT_TRUE(bangHeard);
    EXPECT_EQ(moved, !calm);
    EXPECT_EQ(glowShown, !calm);
}

INSTANTIATE_TEST_SUITE_P(Motion, PlantMotionTest,
    ::testing::Values(MotionCase {"ShakeAndFlashes", false}, MotionCase {"ReducedMotion", true}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.what); });

}
}
