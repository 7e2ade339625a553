/*
 * Steps cows through waiting, walking, eating and being shooed on a clock moved by hand, so
 * set-off times can be checked to the tick. Cow builds a complete object and registers it with
 * GameObjectManager; frame() then moves the clock and updates what is registered. The tests set
 * waitTime and requestShoo() directly to bring a moment about. cowEating and cowClock are shared
 * by all cows, so one cow's update or shoo shows in the others, and the fixture resets the game
 * before each test.
 */
#include <gtest/gtest.h>

#include "app/AssetKeys.hpp"
#include "app/SoundLevels.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenFixtures.hpp"
#include "physics/SteeringCmp.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "support/MixerHold.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace loam {
namespace {

const std::vector<std::pair<int, int>> kCowTable {{31, 3}, {32, 8}, {33, 7}, {34, 3}, {35, 4}, {36, 7}, {37, 4},
    {38, 6}, {39, 3}, {40, 8}, {41, 7}, {42, 3}, {43, 4}, {44, 7}, {45, 4}, {46, 6}};

/// A cow in the factory's component order. There are no plants, so every
/// trip has an empty path and the cow eats where it stands.
struct Cow {
    Cow(const std::string& id, sf::Vector2f home)
        : object(std::make_shared<GameObject>(id))
        , steering(std::make_shared<SteeringCmp>(*object, 16.f))
        , ai(std::make_shared<CowAICmp>(*object))
        , animation(std::make_shared<SpriteAnimationCmp>(
              *object, RenderManager::getInstance().getWindow(), 8, 16, false, 4.f, std::weak_ptr<sf::Texture>()))
    {
        object->setType(ObjectType::Cow);
        // Set before ai->init(), since this is the place a shooed cow must return to.
        object->setPosition(home);
        animation->addAnimations(kCowTable);
        object->addComponent(steering);
        object->addComponent(ai);
        object->addComponent(animation);
        steering->init();
        ai->init();
        // Only registered objects are reached by frame(). CowB, added after CowA, is updated after
        // it.
        GameObjectManager::getInstance().addGameObject(object);
    }

    // Both halves are needed: a cow counts as away as soon as its steering is active, whatever its
    // state says.
    bool atHome() const { return ai->state == CowAICmp::AtHome && !steering->isActive(); }

    // Must stay the first member: members are built in the order declared, and the components
    // below are built from *object.
    std::shared_ptr<GameObject> object;
    std::shared_ptr<SteeringCmp> steering;
    std::shared_ptr<CowAICmp> ai;
    std::shared_ptr<SpriteAnimationCmp> animation;
};

class CowAICmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
    }

    /// One frame of `seconds` on the shared clock.
    static void frame(float seconds)
    {
        // The clock moves before the update, so code that reads the time and code that takes the
        // passed seconds see the same step.
        TimeSource::advance(sf::seconds(seconds));
        GameObjectManager::getInstance().update(seconds);
    }
};

TEST_F(CowAICmpTest, EachCowSetsOffFifteenToThirtyFiveSecondsAfterTheLastInitAfterAWaitOfItsOwn)
{
    std::vector<Cow> cows;
    cows.reserve(20);
    for (int k = 0; k < 20; ++k)
        cows.emplace_back("Cow" + std::to_string(k), sf::Vector2f(40.f, 50.f));

    std::map<std::string, float> setOff;
    // 80 ticks of half a second make 40 seconds, past the latest allowed set-off at 35.
    for (int tick = 1; tick <= 80; ++tick) {
        frame(0.5f);
        for (const Cow& cow : cows) {
            // emplace() keeps the first entry for an id, so later ticks spent away do not
            // overwrite the set-off time.
            if (!cow.atHome())
                setOff.emplace(cow.object->getId(), tick * 0.5f);
        }
    }
    ASSERT_EQ(setOff.size(), cows.size()) << "a cow never set off";
    std::set<float> times;
    for (const auto& [id, seconds] : setOff) {
        EXPECT_GE(seconds, 15.f) << id;
        EXPECT_LE(seconds, 35.f) << id;
        times.insert(seconds);
    }
    // Twenty waits drawn alike would be one seed for all.
    EXPECT_GT(times.size(), 1u);
}

// OpenAL gives a process only so many sources. A herd of hundreds shares a few voices without a
// word from OpenAL, each cow's moo plays when it sets off, and a small herd moos with a voice a cow.
TEST_F(CowAICmpTest, AHerdSharesItsMooVoicesAndASmallOneHasOneACow)
{
    test::GameDir dir;
    // Cached before the first cow is built, so each moo has a buffer to take.
    test::cacheSound(dir, SoundKey::Cow);
    test::CaptureStream errors(sf::err());
    std::vector<std::unique_ptr<Cow>> herd;
    // Counts voices by address: cows that share one add nothing to the set.
    std::set<const SoundEffect*> voices;
    for (int k = 0; k < 300; ++k) {
        herd.push_back(std::make_unique<Cow>("Cow" + std::to_string(k), sf::Vector2f(40.f, 50.f)));
        voices.insert(&herd.back()->ai->getMooSound());
        // The first four cows must each add a voice: after cow 3 the set holds 4.
        if (k < 4) {
            EXPECT_EQ(voices.size(), static_cast<std::size_t>(k + 1)) << "cow " << k << " shares a voice";
        }
    }
    EXPECT_LT(voices.size(), 100u);
    EXPECT_EQ(errors.text(), "");

    // Holds the mixer so that a moo once started cannot run out before its status is read.
    test::MixerHold mixer;
    ASSERT_TRUE(mixer.isHolding()) << "OpenAL cannot pause its device";
    // The first cow has a voice of its own at the start, the last one surely shares; both must be
    // heard.
    for (const int k : {0, 299}) {
        SCOPED_TRACE(k);
        const SoundEffect& moo = herd[k]->ai->getMooSound();
        EXPECT_FLOAT_EQ(moo.getVolume(), SoundLevel::Cow);
        EXPECT_NE(moo.getBuffer(), nullptr);
        herd[k]->ai->waitTime = 0.f;
        frame(0.1f);
        EXPECT_EQ(moo.getStatus(), sf::Sound::Playing);
    }
}

TEST_F(CowAICmpTest, OneShooRestartsTheClockForEveryCowWaitingAtHome)
{
    Cow first("CowA", sf::Vector2f(40.f, 50.f));
    Cow second("CowB", sf::Vector2f(300.f, 50.f));
    // CowA leaves at 20 and is shooed at 25, which restarts the clock for both. CowA leaves again
    // at 25 + 20 = 45, and CowB, still waiting, at 25 + 30 = 55 instead of 30.
    first.ai->waitTime = 20.f;
    second.ai->waitTime = 30.f;

    // -1 means not seen yet; each is set once, at the first tick that fits.
    float firstLeft = -1.f, firstBack = -1.f, secondLeft = -1.f;
    for (int tick = 1; tick <= 120; ++tick) {
        const float now = tick * 0.5f;
        // Halves are exact in a float, so comparing with == is sound here.
        if (now == 25.f) {
            ASSERT_EQ(first.ai->state, CowAICmp::Eating);
            EXPECT_FALSE(cowEating) << "CowB, updated last, is at home";
            // Moved away from home first, or the check of the return position would prove nothing.
            first.object->setPosition(123.f, 456.f);
            first.ai->requestShoo();
        }
        frame(0.5f);
        if (firstLeft < 0.f && !first.atHome())
            firstLeft = now;
        if (now > 25.f && firstBack < 0.f && !first.atHome())
            firstBack = now;
        if (secondLeft < 0.f && !second.atHome())
            secondLeft = now;
        if (now == 25.f) {
            EXPECT_TRUE(first.atHome());
            EXPECT_EQ(first.object->getPosition(), sf::Vector2f(40.f, 50.f));
        }
    }
    EXPECT_EQ(firstLeft, 20.f);
    EXPECT_EQ(firstBack, 45.f);
    EXPECT_EQ(secondLeft, 55.f);
}

TEST_F(CowAICmpTest, SetsOffWalkingThenEatsWhereThePathRunsOut)
{
    Cow cow("Cow", sf::Vector2f(40.f, 50.f));
    cow.ai->waitTime = 1.f;
    // The step equals the wait exactly, so a wait is over when it is reached, not only when it is
    // passed.
    frame(1.f);
    EXPECT_EQ(cow.ai->state, CowAICmp::Walking);
    EXPECT_TRUE(cow.steering->isActive());
    EXPECT_FALSE(cowEating);

    frame(0.1f);
    EXPECT_EQ(cow.ai->state, CowAICmp::Eating);
    // The empty path starts the meal although the steering never reports an arrival.
    EXPECT_FALSE(cow.steering->isArrived());
    EXPECT_TRUE(cowEating);
    EXPECT_EQ(cow.animation->getAnimation(), 36);

    // Time alone does not end a meal.
    frame(30.f);
    EXPECT_EQ(cow.ai->state, CowAICmp::Eating);
}

TEST_F(CowAICmpTest, AShooInTheFrameOfSettingOffWins)
{
    Cow cow("Cow", sf::Vector2f(40.f, 50.f));
    cow.ai->waitTime = 1.f;
    // Asked before the frame in which the wait runs out, so both fall due in the same update. The
    // shoo must win, use up its request and restart the shared clock, which then reads zero.
    cow.ai->requestShoo();
    frame(1.f);
    EXPECT_TRUE(cow.atHome());
    EXPECT_FALSE(cow.ai->shooRequested);
    EXPECT_TRUE(cow.steering->getPath().empty());
    EXPECT_EQ(cowClock.getElapsedTime(), sf::Time::Zero);
}

TEST_F(CowAICmpTest, ACowMissingItsSteeringOrAnimationStandsStill)
{
    for (const bool withSteering : {false, true}) {
        SCOPED_TRACE(withSteering ? "no animation" : "no steering");
        auto object = std::make_shared<GameObject>("Cow");
        object->setPosition(7.f, 8.f);
        if (withSteering)
            object->addComponent(std::make_shared<SteeringCmp>(*object, 16.f));
        else
            object->addComponent(std::make_shared<SpriteAnimationCmp>(*object,
                RenderManager::getInstance().getWindow(), 8, 16, false, 4.f, std::weak_ptr<sf::Texture>()));
        auto ai = std::make_shared<CowAICmp>(*object);
        object->addComponent(ai);
        EXPECT_TRUE(ai->init());
        // Makes the cow due to leave and due to be shooed, so an update that did either would
        // show.
        ai->waitTime = 0.f;
        ai->requestShoo();
        // Set to true beforehand, so an update that wrote the shared flag for this cow at home
        // would be caught.
        cowEating = true;
        // Called directly, because this object was never added to the manager.
        ai->update(1.f);
        EXPECT_EQ(ai->state, CowAICmp::AtHome);
        EXPECT_TRUE(cowEating);
        EXPECT_EQ(object->getPosition(), sf::Vector2f(7.f, 8.f));
    }
}

}
}
