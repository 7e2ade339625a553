/*
 * Checks the captions first on their own and then in the running game. CaptionsTest moves the
 * clock by hand and calls heard() or heardBlast() directly, while CaptionsScenarioTest plays the
 * level frame by frame and reads the captions the play state holds. What shown(), text() and
 * isShown() answer depends on the line last accepted, the play time since then and the player's
 * setting. That setting sits in a shared PlayerSettings, so CaptionsTest resets the game both
 * before and after each test.
 */
#include "app/PlayerSettings.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "platform/TimeSource.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "states/Captions.hpp"
#include "states/Hints.hpp"
#include "states/LossNotice.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace loam {
namespace {

using Sound = Captions::Sound;
using Direction = Captions::Direction;

void captionsOn(bool on)
{
    PlayerSettings::getInstance().change([on](Settings& settings) { settings.captions = on; });
}

/// The captions on their own, in simulated play time, with the player's captions on.
class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset goes first; done after the next line, it could put the setting back.
        test::resetGame();
        captionsOn(true);
    }
    void TearDown() override { test::resetGame(); }

    // Moves the time without running a frame. Nothing here updates the captions, so they have to
    // work out from the clock, when asked, whether their line is still up.
    static void wait(float seconds) { TimeSource::advance(sf::seconds(seconds)); }

    Captions captions;
};

TEST_F(CaptionsTest, ALineShowsForItsTimeAndIsGoneAfter)
{
    EXPECT_FALSE(captions.isShown());
    captions.heard(Sound::CanFull);
    EXPECT_EQ(captions.text(), "The can is full");
    wait(Captions::kShowSeconds - 0.1f);
    EXPECT_EQ(captions.shown(), Sound::CanFull);
    // Brings the wait to the full kShowSeconds, and at that moment the line is already gone.
    wait(0.1f);
    EXPECT_FALSE(captions.isShown());
    EXPECT_EQ(captions.text(), "");
}

TEST_F(CaptionsTest, TheSameLineHeardAgainShowsItsWholeTimeFromThen)
{
    captions.heard(Sound::CowEating);
    wait(Captions::kShowSeconds - 0.5f);
    captions.heard(Sound::CowEating);
    // The first hearing is now 2 x kShowSeconds - 0.6 s old, but the second is still 0.1 s short
    // of its end.
    wait(Captions::kShowSeconds - 0.1f);
    EXPECT_EQ(captions.text(), "A cow is eating");
}

TEST_F(CaptionsTest, WhilePausedALineStandsStill)
{
    captions.heard(Sound::CanEmpty);
    // Holding play stops the time that captions count, so the wait below, ten times a line's
    // length, does not age it.
    TimeSource::holdPlay();
    wait(Captions::kShowSeconds * 10.f);
    EXPECT_EQ(captions.text(), "The can is empty");
    // The hold is on the shared clock, not on this test's captions, so it has to be let go.
    TimeSource::releasePlay();
}

TEST_F(CaptionsTest, OneLineAtATimeTheNewerInPlaceOfTheShownUnlessItWeighsLess)
{
    struct Case {
        const char* name;
        Sound first;
        Sound then;
        Sound shown;
    };
    // Together the cases give the order of weight: a cow eating is least, the two lines about the
    // can are equal, and a bang is most. Between equals the newer line wins.
    const std::vector<Case> cases {
        {"the can after a cow", Sound::CowEating, Sound::CanEmpty, Sound::CanEmpty},
        {"a bang after the can", Sound::CanEmpty, Sound::PlantExploded, Sound::PlantExploded},
        {"the full can after the empty one", Sound::CanEmpty, Sound::CanFull, Sound::CanFull},
        {"a cow after a bang", Sound::PlantExploded, Sound::CowEating, Sound::PlantExploded},
        {"the can after a bang", Sound::PlantExploded, Sound::CanFull, Sound::PlantExploded},
        {"a cow after the can", Sound::CanFull, Sound::CowEating, Sound::CanFull},
    };
    for (const Case& c : cases) {
        // New captions for each case, so a line left from the last one cannot outweigh this one's.
        Captions shown;
        shown.heard(c.first);
        wait(1.f);
        shown.heard(c.then);
        EXPECT_EQ(shown.shown(), c.shown) << c.name;
        // Once the weightier line is over, the lesser one heard next shows.
        wait(Captions::kShowSeconds);
        // The first line is now 1 s past its time and the second, if it was taken, has just
        // reached its end. A line that was turned away is dropped, not kept to show later.
        EXPECT_FALSE(shown.isShown()) << c.name;
        shown.heard(c.then);
        EXPECT_EQ(shown.shown(), c.then) << c.name;
    }
}

TEST_F(CaptionsTest, WithCaptionsOffNothingShowsAndTurningThemOffHidesTheLine)
{
    captions.heard(Sound::PlantExploded);
    ASSERT_TRUE(captions.isShown());
    captionsOn(false);
    EXPECT_FALSE(captions.isShown());
    captions.heard(Sound::CanFull);
    captionsOn(true);
    // Only the sound heard while off is ruled out. No time has passed, so the bang's line is still
    // within its own and may show again.
    EXPECT_NE(captions.shown(), Sound::CanFull) << "heard while off";
}

TEST_F(CaptionsTest, ABangOutOfSightSaysWhichWayItLies)
{
    // A view of 400 x 200 world pixels from (1000, 500); its middle is (1200, 600).
    const sf::FloatRect seen(1000.f, 500.f, 400.f, 200.f);
    struct Case {
        sf::Vector2f point;
        Direction direction;
        const char* text;
    };
    // A point inside the view gets no direction, even near a corner. Outside it, the offset from
    // the middle decides, with y growing downwards: (201, -40) is about 11 degrees above level and
    // counts as right, while (201, -99) is about 26 degrees and counts as up-right.
    const std::vector<Case> cases {
        {{1200.f, 600.f}, Direction::None, "A plant exploded"},
        {{1010.f, 690.f}, Direction::None, "A plant exploded"},
        {{900.f, 600.f}, Direction::Left, "A plant exploded: left"},
        {{1500.f, 620.f}, Direction::Right, "A plant exploded: right"},
        {{1180.f, 450.f}, Direction::Up, "A plant exploded: up"},
        {{1220.f, 800.f}, Direction::Down, "A plant exploded: down"},
        {{900.f, 300.f}, Direction::UpLeft, "A plant exploded: up-left"},
        {{1500.f, 300.f}, Direction::UpRight, "A plant exploded: up-right"},
        {{900.f, 900.f}, Direction::DownLeft, "A plant exploded: down-left"},
        {{1500.f, 900.f}, Direction::DownRight, "A plant exploded: down-right"},
        // Just past the right edge and a little above the middle: the way is told from the middle.
        {{1401.f, 560.f}, Direction::Right, "A plant exploded: right"},
        {{1401.f, 501.f}, Direction::UpRight, "A plant exploded: up-right"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Captions::directionOf(c.point, seen), c.direction) << c.text;
        Captions shown;
        shown.heardBlast(c.point, seen);
        EXPECT_EQ(shown.text(), c.text);
    }
}

TEST_F(CaptionsTest, LiesNearTheBottomClearOfEveryHintPlaceAndOfTheLossNotice)
{
    const sf::FloatRect design(
        0.f, 0.f, static_cast<float>(DesignSpace::width), static_cast<float>(DesignSpace::height));
    // An empty rectangle stands for no hint on the screen, which gives the caption's usual place.
    const sf::FloatRect alone = Captions::place({});
    EXPECT_GT(alone.top, design.height * 0.75f);
    // The farmer anywhere on the screen: the hint goes where he is not, the caption where the hint is not.
    for (float y = 0.f; y < design.height; y += 60.f) {
        const sf::FloatRect farmer(900.f, y, 120.f, 120.f);
        const sf::FloatRect hint = Hints::place(farmer);
        const sf::FloatRect caption = Captions::place(hint);
        EXPECT_FALSE(caption.intersects(hint)) << "farmer at y " << y;
        EXPECT_FALSE(caption.intersects(LossNotice::area())) << "farmer at y " << y;
        sf::FloatRect inside;
        ASSERT_TRUE(caption.intersects(design, inside));
        // The overlap with the screen equals the caption only when no part of it sticks out.
        EXPECT_EQ(inside, caption) << "off the screen with the farmer at y " << y;
    }
}

/// The captions in the real game on the shipped level, the player's captions on.
class CaptionsScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        captionsOn(true);
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        ASSERT_TRUE(current(play));
        // Fetched after Play is entered, because the player wanted is the one in the level just
        // loaded.
        player = object("Player");
        ASSERT_NE(player, nullptr);
        can = player->getComponent<WaterNotiCmp>();
        ASSERT_NE(can, nullptr);
        test::runFrames(1);
    }

    // Runs the game until the sound's line is the one shown, and gives false if that has not
    // happened within the given seconds. A weightier line on the screen would hide the one waited
    // for.
    bool showsSoon(Sound sound, float seconds = 20.f)
    {
        return runUntil([&] { return play->getCaptions().shown() == sound; }, seconds);
    }

    std::shared_ptr<GameObject> player;
    std::shared_ptr<WaterNotiCmp> can;
};

TEST_F(CaptionsScenarioTest, AnEmptyCanPressedAndTheCanFilledAtThePondAreCaptioned)
{
    can->setCharges(0);
    press(sf::Keyboard::Space);
    test::runFrames(1);
    release(sf::Keyboard::Space);
    EXPECT_EQ(play->getCaptions().text(), "The can is empty");
    // Waits out the first line, with 5 s to spare, so that the pond half starts with no caption
    // showing.
    ASSERT_TRUE(runUntil([&] { return !play->getCaptions().isShown(); }, Captions::kShowSeconds + 5.f));

    const auto trigger = object("Trigger");
    ASSERT_NE(trigger, nullptr);
    player->setPosition(trigger->getPosition() + sf::Vector2f(-4.f, 0.f));
    test::runFrames(1);
    // Held down until the caption comes, as the can is not taken to be full after a single frame.
    press(sf::Keyboard::Space);
    EXPECT_TRUE(showsSoon(Sound::CanFull, 2.f));
    release(sf::Keyboard::Space);
}

TEST_F(CaptionsScenarioTest, ACowEatingAtAPlantIsCaptioned)
{
    // Every cow eats, so the one flag of them all says so, and one stands at a plant.
    const auto cows = objectsOfType(ObjectType::Cow);
    ASSERT_FALSE(cows.empty());
    for (const auto& cow : cows)
        cow->getComponent<CowAICmp>()->state = CowAICmp::Eating;
    cows.front()->setPosition(objectsOfType(ObjectType::Plant).front()->getPosition());
    EXPECT_TRUE(showsSoon(Sound::CowEating, 2.f));
    EXPECT_EQ(play->getCaptions().text(), "A cow is eating");
}

struct BlastCase {
    // Becomes part of the test's name, where GoogleTest allows no spaces, unlike the free wording
    // of the case names above.
    const char* name;
    /// Where the farmer stands from the plant.
    sf::Vector2f farmerFrom;
    const char* text;
};

class CaptionsBlastTest : public CaptionsScenarioTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(CaptionsBlastTest, APlantBurstingIsCaptionedWithItsDirectionWhenOutOfSight)
{
    // A plant the farmer can stand so far from with a view the map's edge does not stop: the view
    // is his, centred on him, and the way is told from its middle.
    const auto camera = player->getComponent<CameraCmp>();
    ASSERT_NE(camera, nullptr);
    // True when the camera is centred on the farmer to within a pixel each way. His position is
    // the top left corner of his sprite, so half the frame is added: a 32 x 32 frame at (100, 100)
    // has its middle at (116, 116). At the map's edge the view stops short and this turns false.
    const auto followsFarmer = [&] {
        const sf::IntRect frame = player->getComponent<SpriteAnimationCmp>()->getSprite()->getTextureRect();
        const sf::Vector2f middle = player->getPosition()
            + sf::Vector2f(static_cast<float>(frame.width), static_cast<float>(frame.height)) / 2.f;
        const sf::Vector2f off = camera->getView().getCenter() - middle;
        return std::abs(off.x) < 1.f && std::abs(off.y) < 1.f;
    };
    std::shared_ptr<GameObject> plant;
    for (const auto& candidate : objectsOfType(ObjectType::Plant)) {
        // The farmer is moved, not the plant, and one frame lets the camera follow before it is
        // measured. The first plant that fits is kept, with the farmer left standing where he is.
        player->setPosition(candidate->getPosition() + GetParam().farmerFrom);
        test::runFrames(1);
        if (followsFarmer()) {
            plant = candidate;
            break;
        }
    }
    ASSERT_NE(plant, nullptr) << "no plant leaves room for the farmer's view";
    const auto needs = plant->getComponent<PlantCmp>();
    ASSERT_NE(needs, nullptr);
    // With its needs at nothing and its sanity below zero, the plant bursts by itself as the game
    // runs, so the caption comes by the game's own path and not by a direct call.
    needs->water = needs->heart = 0.f;
    needs->sanity = -10.f;

    ASSERT_TRUE(showsSoon(Sound::PlantExploded));
    EXPECT_EQ(play->getCaptions().text(), GetParam().text);
}

// The direction told is the reverse of the farmer's offset: standing at (-300, -250) from the
// plant, he has it 300 to the right and 250 below, hence down-right.
INSTANTIATE_TEST_SUITE_P(Blast, CaptionsBlastTest,
    ::testing::Values(BlastCase {"InSight", {0.f, 0.f}, "A plant exploded"},
        BlastCase {"FarmerToTheRight", {300.f, 0.f}, "A plant exploded: left"},
        BlastCase {"FarmerUpLeft", {-300.f, -250.f}, "A plant exploded: down-right"}),
    [](const ::testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.name); });

}
}
