/*
 * Plays the farmer's deeds in a running play state and checks which marks and effects it reports.
 * Objects are placed relative to the farmer, a key or button is pressed, frames are run, and the
 * lists from the play state are filtered by kind and compared by object id. Nothing is drawn or
 * measured in pixels here; the areas come from the same static functions that the marks and
 * effects offer. Since the tests count effects exactly, several first wait until earlier ones have
 * gone.
 */
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "states/DeedEffects.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "states/ReachMarks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace loam {
namespace {

using Kind = DeedEffects::Kind;

// On the shipped level, entered from the menu as the Play button does. Nothing lies in the
// farmer's reach where he starts.
class DeedsScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        // An empty text is what a successful entry gives back; the check after it confirms that
        // the play state is the one running.
        ASSERT_EQ(enter(StateName::Play), "");
        ASSERT_TRUE(current(play));
        player = object("Player");
        ASSERT_NE(player, nullptr);
        can = player->getComponent<WaterNotiCmp>();
        ASSERT_NE(can, nullptr);
        plants = objectsOfType(ObjectType::Plant);
        ASSERT_EQ(plants.size(), kShippedPlants);
        cows = objectsOfType(ObjectType::Cow);
        ASSERT_FALSE(cows.empty());
    }

    // The offset is taken from where the farmer stands at the call, so moving him afterwards
    // changes the distance.
    void place(GameObject& object, sf::Vector2f offset) const { object.setPosition(player->getPosition() + offset); }

    std::set<std::string> marked(ReachMarks::Kind kind) const
    {
        std::set<std::string> ids;
        for (const ReachMarks::Mark& mark : play->getReachMarks().shown()) {
            if (mark.kind == kind)
                ids.insert(mark.of);
        }
        return ids;
    }
    // Returns copies in the order shown. A result kept across frames therefore holds the effects
    // as they were, and the dust test relies on the order.
    std::vector<DeedEffects::Effect> effects(Kind kind) const
    {
        std::vector<DeedEffects::Effect> found;
        for (const auto& effect : play->getDeedEffects().shown()) {
            if (effect.kind == kind)
                found.push_back(effect);
        }
        return found;
    }
    // An effect on the ground has an empty id, which lands in the set too. Comparing with a set of
    // plant ids thus also proves that no ground effect was shown.
    std::set<std::string> effectsOn(Kind kind) const
    {
        std::set<std::string> ids;
        for (const auto& effect : effects(kind))
            ids.insert(effect.of);
        return ids;
    }
    bool nothingShown() const { return play->getDeedEffects().shown().empty(); }

    std::shared_ptr<GameObject> player;
    std::shared_ptr<WaterNotiCmp> can;
    std::vector<std::shared_ptr<GameObject>> plants;
    std::vector<std::shared_ptr<GameObject>> cows;
};

TEST_F(DeedsScenarioTest, TheMarksAreWhatThePetAndTheAxeReachAndGoWhenTheFarmerLeaves)
{
    test::runFrames(1);
    EXPECT_TRUE(play->getReachMarks().shown().empty()) << "marks with nothing in reach";

    // Squared distances just inside and at the reach, along an axis and the diagonal.
    const float justInside = std::sqrt(GardenRules::kReachSq - 0.1f);
    // The diagonals straddle the limit: 22.62 on both axes gives a squared distance of about
    // 1023.33, and 22.63 gives 1024.23. The plant exactly at the reach must stay out, as the
    // comparison is strict.
    const sf::Vector2f offsets[] = {{justInside, 0.f}, {0.f, -GardenRules::kReach}, {-22.62f, -22.62f},
        {22.63f, 22.63f}, {0.f, justInside}};
    std::vector<sf::Vector2f> startedAt;
    std::set<std::string> inReach;
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        startedAt.push_back(plants[i]->getPosition());
        place(*plants[i], offsets[i]);
        // Measured from the positions as stored, so rounding in the placement affects the
        // expectation and the game alike.
        if (PlayState::distanceSquared(*player, *plants[i]) < GardenRules::kReachSq)
            inReach.insert(plants[i]->getId());
    }
    // Guards the setup: the two plants just inside and the nearer diagonal one. A changed reach
    // fails here instead of quietly testing fewer edges.
    ASSERT_EQ(inReach.size(), 3u);
    const auto cow = cows.front();
    const sf::Vector2f cowAt = cow->getPosition();
    place(*cow, {4.f, 4.f});

    test::runFrames(1);
    EXPECT_EQ(marked(ReachMarks::Kind::Plant), inReach);
    EXPECT_EQ(marked(ReachMarks::Kind::Cow), std::set<std::string> {cow->getId()});
    for (const ReachMarks::Mark& mark : play->getReachMarks().shown()) {
        EXPECT_GT(mark.ring.width, 0.f) << mark.of;
        EXPECT_GT(mark.ring.height, 0.f) << mark.of;
    }

    // What is marked is what the pet reaches.
    for (const auto& plant : plants)
        plant->getComponent<PlantCmp>()->heart = 5.f;
    press(sf::Keyboard::E);
    test::runFrames(1);
    release(sf::Keyboard::E);
    // All hearts were set to 5 beforehand, so a value of exactly 100 singles out the plants this
    // press reached.
    std::set<std::string> petted;
    for (const auto& plant : plants) {
        if (plant->getComponent<PlantCmp>()->heart == 100.f)
            petted.insert(plant->getId());
    }
    EXPECT_EQ(petted, marked(ReachMarks::Kind::Plant));

    // The plants and the cow go back to where the level had them, where nothing is in reach, and
    // one frame must then clear the marks.
    for (std::size_t i = 0; i < startedAt.size(); ++i)
        plants[i]->setPosition(startedAt[i]);
    cow->setPosition(cowAt);
    test::runFrames(1);
    EXPECT_TRUE(play->getReachMarks().shown().empty()) << "the marks stayed behind";
}

TEST_F(DeedsScenarioTest, HeartsRiseFromEachPlantPettedWhileTheKeyIsHeldAndGoAfterIt)
{
    place(*plants[0], {10.f, 0.f});
    place(*plants[1], {0.f, 10.f});
    // Eight pixels past the reach, so hearts on this plant would show up as an extra id.
    place(*plants[2], {GardenRules::kReach + 8.f, 0.f});
    const std::set<std::string> reached {plants[0]->getId(), plants[1]->getId()};

    press(sf::Keyboard::E);
    test::runFrames(1);
    EXPECT_EQ(effectsOn(Kind::Heart), reached);
    // Held, it sends up more hearts than one span holds at once.
    std::set<float> starts;
    // The 120 frames are counted as two seconds below. Hearts that start together on both plants
    // share one start time, so the set counts the rounds, not the hearts.
    for (int frame = 0; frame < 120; ++frame) {
        test::runFrames(1);
        for (const auto& heart : effects(Kind::Heart))
            starts.insert(heart.start.asSeconds());
    }
    EXPECT_EQ(effectsOn(Kind::Heart), reached);
    // One round fewer than the division gives is allowed for. With a heart every 0.5 s, for
    // instance, 2 / 0.5 - 1 asks for at least 3 start times.
    EXPECT_GE(starts.size(), static_cast<std::size_t>(2.f / DeedEffects::kHeartEvery) - 1);
    // The bound is what two plants can have alive at once. A span of 1.2 s with a heart every 0.5
    // s would give ceil(2.4) = 3 for each, 6 together.
    EXPECT_LE(effects(Kind::Heart).size(), 2 * static_cast<std::size_t>(
        std::ceil(DeedEffects::spanOf(Kind::Heart) / DeedEffects::kHeartEvery)));

    release(sf::Keyboard::E);
    EXPECT_TRUE(runUntil([this] { return effects(Kind::Heart).empty(); }, 5.f)) << "hearts after the key was let go";
    // An empty list could be just a gap between two hearts, so more frames are run to see that no
    // new one follows.
    test::runFrames(30);
    EXPECT_TRUE(effects(Kind::Heart).empty());
}

TEST_F(DeedsScenarioTest, WateringSplashesEachPlantReachedFillsItsIconAndDropsACharge)
{
    place(*plants[0], {10.f, 0.f});
    place(*plants[1], {-6.f, 8.f});
    const std::set<std::string> reached {plants[0]->getId(), plants[1]->getId()};

    // The key stays down through all the waits below, so the splashes can be gone on time only if
    // holding it does not pour again meanwhile.
    press(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 4);
    EXPECT_EQ(effectsOn(Kind::Splash), reached) << "a splash on the ground beside watered plants";
    EXPECT_EQ(effectsOn(Kind::IconFill), reached);
    // One drop although two plants were watered: the charge is spent per pour, not per plant.
    ASSERT_EQ(effects(Kind::CanDrop).size(), 1u);
    // The fifth of the bar the can lost, at its right end.
    const sf::FloatRect bar = can->getBackground().getGlobalBounds();
    const sf::FloatRect drop = DeedEffects::areaOf(effects(Kind::CanDrop).front());
    // Going from five charges to four empties the stretch from 4/5 to 5/5. On a bar 16 px wide
    // that starts at 12.8 and is 3.2 wide.
    EXPECT_FLOAT_EQ(drop.left - bar.left, bar.width * 4.f / 5.f);
    EXPECT_FLOAT_EQ(drop.width, bar.width / 5.f);

    // Each effect lasts its span of play time, then goes.
    const float splashSpan = DeedEffects::spanOf(Kind::Splash);
    // First 0.8 of the span, then 0.4 more, making 1.2 in all. The margin on both sides absorbs
    // the frame already run and the rounding down to whole frames.
    test::runFrames(static_cast<int>(splashSpan * 0.8f / kFrame));
    EXPECT_EQ(effectsOn(Kind::Splash), reached) << "gone before its span";
    test::runFrames(static_cast<int>(splashSpan * 0.4f / kFrame));
    EXPECT_TRUE(effects(Kind::Splash).empty()) << "left after its span";
    EXPECT_TRUE(runUntil([this] { return nothingShown(); }, 5.f));
    release(sf::Keyboard::Space);
}

TEST_F(DeedsScenarioTest, AChargeSpentOnNoPlantSplashesTheGroundAndAnEmptyCanShowsNothing)
{
    press(sf::Keyboard::Space);
    test::runFrames(1);
    release(sf::Keyboard::Space);
    // The charge is spent all the same.
    EXPECT_EQ(can->getCharges(), 4);
    const auto splashes = effects(Kind::Splash);
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes.front().of, "") << "the splash is on the ground";
    const sf::FloatRect ground = ReachMarks::groundUnder(*player);
    const sf::FloatRect splash = DeedEffects::areaOf(splashes.front());
    EXPECT_LT(std::hypot(splash.left - ground.left, splash.top - ground.top), GardenRules::kReach)
        << "the splash is not at the farmer's feet";
    EXPECT_EQ(effects(Kind::CanDrop).size(), 1u);
    EXPECT_TRUE(effects(Kind::IconFill).empty());

    // It stays where it fell while the farmer walks off.
    player->move(40.f, 0.f);
    test::runFrames(1);
    // Compared exactly, so the area may follow neither the farmer nor the splash's age.
    EXPECT_EQ(DeedEffects::areaOf(effects(Kind::Splash).front()), splash);

    // The first splash has to be gone, or the check after the empty pour would see it and fail.
    ASSERT_TRUE(runUntil([this] { return nothingShown(); }, 5.f));
    can->setCharges(0);
    press(sf::Keyboard::Space);
    test::runFrames(2);
    release(sf::Keyboard::Space);
    EXPECT_TRUE(nothingShown()) << "an empty can poured something";
}

TEST_F(DeedsScenarioTest, EffectsStandStillWhileTheGameIsPaused)
{
    press(sf::Keyboard::Space);
    test::runFrames(1);
    release(sf::Keyboard::Space);
    ASSERT_FALSE(nothingShown());

    play->setPaused(true);
    // Thirty seconds of frames, far beyond the five within which the effects must end once play
    // goes on.
    test::runFrames(static_cast<int>(30.f / kFrame));
    EXPECT_EQ(effects(Kind::Splash).size(), 1u) << "the splash went while paused";
    // Still being listed is not enough: the age must have stood still too, or the splash would
    // vanish at the first frame after the pause.
    EXPECT_LT(DeedEffects::progressOf(effects(Kind::Splash).front()), 0.2f);

    play->setPaused(false);
    EXPECT_TRUE(runUntil([this] { return nothingShown(); }, 5.f));
}

TEST_F(DeedsScenarioTest, RefillingShowsTheCanFillingFromWhatItHeld)
{
    const auto trigger = object("Trigger");
    ASSERT_NE(trigger, nullptr);
    // The farmer's box sits 10 px right of and below his position.
    player->setPosition(trigger->getPosition() + sf::Vector2f(-4.f, 0.f));
    can->setCharges(3);

    // The press waters first, spending one of the three, then fills the can.
    press(sf::Keyboard::Space);
    test::runFrames(1);
    ASSERT_EQ(can->getCharges(), 5);
    const auto fills = effects(Kind::CanFill);
    ASSERT_EQ(fills.size(), 1u);
    // Three charges less the one poured leaves two, so the filling starts at 2 / 5 = 0.4 of the
    // bar and not at the 3 / 5 held before the press.
    EXPECT_FLOAT_EQ(fills.front().from, 2.f / 5.f);
    EXPECT_EQ(fills.front().of, player->getId());

    // Held on a full can, it fills nothing more.
    test::runFrames(20);
    release(sf::Keyboard::Space);
    // The first filling may or may not have ended by now, so one or none is right; two would mean
    // that the full can was filled again.
    EXPECT_LE(effects(Kind::CanFill).size(), 1u);
    EXPECT_TRUE(runUntil([this] { return effects(Kind::CanFill).empty(); }, 5.f));
}

TEST_F(DeedsScenarioTest, ASwingThatSendsACowHomeRaisesDustWhereItStoodAndWhereItLands)
{
    const auto cow = cows.front();
    const sf::Vector2f home = cow->getComponent<CowAICmp>()->home;
    place(*cow, {4.f, 4.f});
    test::runFrames(1);
    // Read after the frame, so any step the cow took in it is included; the dust must match this
    // spot exactly.
    const sf::Vector2f stood = cow->getPosition();
    const sf::FloatRect ground = ReachMarks::groundUnder(*cow);

    pressButton();
    test::runFrames(1);
    releaseButton();
    const auto dust = effects(Kind::Dust);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_EQ(DeedEffects::areaOf(dust[0]), ground);
    // The second dust is the first one shifted by the cow's way home. From (100, 60) to (300, 90)
    // it would lie 200 px right and 30 px down.
    EXPECT_FLOAT_EQ(DeedEffects::areaOf(dust[1]).left - ground.left, home.x - stood.x);
    EXPECT_FLOAT_EQ(DeedEffects::areaOf(dust[1]).top - ground.top, home.y - stood.y);

    // The cow is put straight back home, and the dust there is where it shows.
    test::runFrames(1);
    EXPECT_EQ(cow->getPosition(), home);
    const sf::FloatRect landed = ReachMarks::groundUnder(*cow);
    // A small tolerance is needed because the two sides reach the same place by different float
    // sums.
    EXPECT_NEAR(DeedEffects::areaOf(dust[1]).left, landed.left, 0.01f);
    EXPECT_NEAR(DeedEffects::areaOf(dust[1]).top, landed.top, 0.01f);

    // A swing that reaches no cow raises none.
    ASSERT_TRUE(runUntil([this] { return nothingShown(); }, 5.f));
    // The farmer has not moved and the cow is back home, out of his reach, so this swing meets no
    // cow.
    pressButton();
    test::runFrames(1);
    releaseButton();
    EXPECT_TRUE(effects(Kind::Dust).empty());
}

}
}
