#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/RenderManager.hpp"
#include "states/DeedEffects.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "states/ReachMarks.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace loam {
namespace {

namespace fs = std::filesystem;

// On the shipped level, entered from the menu as the Play button does.
class PlayScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        const std::string report = enter(StateName::Play);
        ASSERT_EQ(report, "");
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

    /// Puts a plant at an offset from the farmer. Plants stand still for
    /// their first three seconds, so it stays there for a short test.
    void placeNearPlayer(GameObject& plant, sf::Vector2f offset) const
    {
        plant.setPosition(player->getPosition() + offset);
    }

    static PlantCmp& needs(const std::shared_ptr<GameObject>& plant) { return *plant->getComponent<PlantCmp>(); }

    std::shared_ptr<GameObject> player;
    std::shared_ptr<WaterNotiCmp> can;
    std::vector<std::shared_ptr<GameObject>> plants;
    std::vector<std::shared_ptr<GameObject>> cows;
};

struct RangeCase {
    sf::Vector2f offset;
    bool inRange;
};

// Squared distances of exactly 1024 and just below it, along both axes and
// the diagonal.
const float kJustInside = std::sqrt(1023.9f);
const RangeCase kRangeCases[] = {
    {{32.f, 0.f}, false},
    {{0.f, -32.f}, false},
    {{kJustInside, 0.f}, true},
    {{0.f, kJustInside}, true},
    {{-22.62f, -22.62f}, true},
    {{22.63f, 22.63f}, false},
};

class PlayRangeTest : public PlayScenarioTest {
protected:
    void SetUp() override
    {
        PlayScenarioTest::SetUp();
        for (std::size_t i = 0; i < std::size(kRangeCases); ++i)
            placeNearPlayer(*plants[i], kRangeCases[i].offset);
        const float tolerance = 0.01f;
        for (std::size_t i = 0; i < plants.size(); ++i) {
            const float d2 = PlayState::distanceSquared(*player, *plants[i]);
            if (i < std::size(kRangeCases))
                ASSERT_EQ(d2 < 1024.f, kRangeCases[i].inRange) << plants[i]->getId() << " at d2 " << d2;
            else
                ASSERT_GT(d2, 1024.f + tolerance) << plants[i]->getId() << " starts next to the farmer";
        }
    }

    /// Whether each plant had its value refilled in the last frame: a value
    /// set low before it is back at exactly 100 only if the rule refilled it.
    std::vector<bool> refilled(float PlantCmp::*value) const
    {
        std::vector<bool> result;
        for (const auto& plant : plants)
            result.push_back(needs(plant).*value == 100.f);
        return result;
    }
    std::vector<bool> expectedInRange() const
    {
        std::vector<bool> result(plants.size(), false);
        for (std::size_t i = 0; i < std::size(kRangeCases); ++i)
            result[i] = kRangeCases[i].inRange;
        return result;
    }
    void setAll(float PlantCmp::*value, float to) const
    {
        for (const auto& plant : plants)
            needs(plant).*value = to;
    }
};

TEST_F(PlayRangeTest, WateringTakesOneChargePerPressAndFillsOnlyThePlantsInRange)
{
    const std::vector<bool> none(plants.size(), false);
    ASSERT_EQ(can->getCharges(), 5);

    setAll(&PlantCmp::water, 10.f);
    press(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 4);
    EXPECT_EQ(refilled(&PlantCmp::water), expectedInRange());

    setAll(&PlantCmp::water, 10.f);
    test::runFrames(30);
    EXPECT_EQ(can->getCharges(), 4) << "held space watered again";
    EXPECT_EQ(refilled(&PlantCmp::water), none);

    release(sf::Keyboard::Space);
    test::runFrames(1);
    press(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 3);
    EXPECT_EQ(refilled(&PlantCmp::water), expectedInRange());

    // An empty can waters nothing, but the press still counts: a charge
    // that turns up while space stays held is not spent on it.
    can->setCharges(0);
    release(sf::Keyboard::Space);
    test::runFrames(1);
    setAll(&PlantCmp::water, 10.f);
    press(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 0);
    EXPECT_EQ(refilled(&PlantCmp::water), none);
    can->setCharges(1);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 1);
    EXPECT_EQ(refilled(&PlantCmp::water), none);
}

TEST_F(PlayRangeTest, PettingFillsHeartEveryFrameItIsHeldAndHoldsTheAxeBack)
{
    const std::vector<bool> none(plants.size(), false);
    // A cow waiting next to the farmer, away from its home: a shoo would put it back.
    const auto cow = cows.front();
    const sf::Vector2f home = cow->getComponent<CowAICmp>()->home;
    const sf::Vector2f besideFarmer = player->getPosition() + sf::Vector2f(4.f, 4.f);
    cow->setPosition(besideFarmer);

    press(sf::Keyboard::E);
    for (int frame = 0; frame < 20; ++frame) {
        setAll(&PlantCmp::heart, 5.f);
        test::runFrames(1);
        ASSERT_EQ(refilled(&PlantCmp::heart), expectedInRange()) << "frame " << frame;
    }

    pressButton();
    test::runFrames(10);
    EXPECT_EQ(cow->getPosition(), besideFarmer) << "the axe swung while petting";

    // Letting go of E with the button still down swings at once.
    release(sf::Keyboard::E);
    setAll(&PlantCmp::heart, 5.f);
    test::runFrames(2);
    EXPECT_EQ(refilled(&PlantCmp::heart), none);
    EXPECT_EQ(cow->getPosition(), home);
    releaseButton();
}

TEST_F(PlayScenarioTest, TheStartAndEndPicturesStandInForTheClear)
{
    RenderManager& render = RenderManager::getInstance();
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    EXPECT_TRUE(render.coversView(*window)) << "the end screen's picture";
    enter(StateName::Menu);
    EXPECT_TRUE(render.coversView(*window)) << "the start screen's picture";
}

TEST_F(PlayScenarioTest, StandingInThePondTriggerWithSpaceHeldRefillsTheCanEveryFrame)
{
    const auto trigger = object("Trigger");
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->getType(), ObjectType::WaterTrigger);

    // The farmer's box sits 10 px right of and below his position.
    const sf::Vector2f inTrigger = trigger->getPosition() + sf::Vector2f(-4.f, 0.f);

    // Beside the trigger: the can is used but not refilled.
    player->setPosition(inTrigger - sf::Vector2f(0.f, 30.f));
    can->setCharges(2);
    press(sf::Keyboard::Space);
    test::runFrames(3);
    EXPECT_EQ(can->getCharges(), 1);
    release(sf::Keyboard::Space);
    test::runFrames(1);

    // In it, the first frame both waters and refills.
    player->setPosition(inTrigger);
    press(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 5);
    can->setCharges(0);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 5) << "no refill in the next frame of the hold";

    release(sf::Keyboard::Space);
    can->setCharges(1);
    test::runFrames(5);
    EXPECT_EQ(can->getCharges(), 1) << "refilled without space";
    EXPECT_NE(PhysicsManager::getInstance().getTriggerContacts().count(trigger.get()), 0u);
}

TEST_F(PlayScenarioTest, ACowThatSetsOffEatsAtAPlantAndOneSwingInRangeSendsItHome)
{
    const auto eatingCow = [this]() -> std::shared_ptr<GameObject> {
        for (const auto& cow : cows) {
            if (cow->getComponent<CowAICmp>()->state == CowAICmp::Eating)
                return cow;
        }
        return nullptr;
    };
    // Cows wait 15 to 35 s and then walk a few hundred pixels.
    ASSERT_TRUE(runUntil([&] { return eatingCow() != nullptr; }, 70.f)) << "no cow reached a plant";
    ASSERT_TRUE(current(play)) << "the garden ended before any cow ate";
    const auto cow = eatingCow();
    const CowAICmp& behaviour = *cow->getComponent<CowAICmp>();

    // It stands where a plant stood when it set off, not at home.
    EXPECT_GT(std::hypot(cow->getPosition().x - behaviour.home.x, cow->getPosition().y - behaviour.home.y), 32.f);

    // The flag is what the last cow in id order wrote. Stopped where it stands, that cow takes it for
    // arriving and eats there too, so the flag is up in the next frame whatever the other cows do.
    const auto lastSteering = cows.back()->getComponent<SteeringCmp>();
    lastSteering->clearPath();
    lastSteering->setActive(true);
    const auto besideTheCow = objectsOfType(ObjectType::Plant).front();
    besideTheCow->setPosition(cow->getPosition() + sf::Vector2f(8.f, 0.f));

    // While the flag is up, every plant near any cow is being eaten, and no other.
    test::runFrames(1);
    ASSERT_TRUE(cowEating);
    EXPECT_TRUE(needs(besideTheCow).beingEaten);
    for (const auto& plant : objectsOfType(ObjectType::Plant)) {
        bool nearACow = false;
        for (const auto& anyCow : cows)
            nearACow = nearACow || PlayState::distanceSquared(*anyCow, *plant) < 4096.f;
        EXPECT_EQ(needs(plant).beingEaten, nearACow) << plant->getId();
    }

    player->setPosition(cow->getPosition() + sf::Vector2f(6.f, 6.f));
    pressButton();
    test::runFrames(2);
    EXPECT_EQ(cow->getPosition(), behaviour.home);
    EXPECT_EQ(behaviour.state, CowAICmp::AtHome);
    const auto steering = cow->getComponent<SteeringCmp>();
    EXPECT_FALSE(steering->isActive());
    EXPECT_TRUE(steering->getPath().empty());

    // The same hold swings no second time.
    player->setPosition(behaviour.home + sf::Vector2f(6.f, 6.f));
    const sf::Vector2f awayFromHome = behaviour.home + sf::Vector2f(10.f, 0.f);
    cow->setPosition(awayFromHome);
    test::runFrames(5);
    EXPECT_EQ(cow->getPosition(), awayFromHome);
    releaseButton();
    test::runFrames(1);
    pressButton();
    test::runFrames(2);
    EXPECT_EQ(cow->getPosition(), behaviour.home);
    releaseButton();
}

TEST_F(PlayScenarioTest, TheGameEndsInTheFrameThatLeavesFewerThanTwelvePlantsEvenNone)
{
    struct Case {
        const char* what;
        std::vector<std::size_t> survivingCounts; // plants left after each frame
    };
    const Case cases[] = {
        {"one at a time", {15, 14, 13, 12, 11}},
        {"all in one frame", {0}},
        {"from twelve to none", {12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!current(play)) {
            enter(StateName::Menu);
            enter(StateName::Play);
        }
        std::size_t alive = objectsOfType(ObjectType::Plant).size();
        ASSERT_EQ(alive, kShippedPlants);
        for (std::size_t step = 0; step < c.survivingCounts.size(); ++step) {
            const std::size_t left = c.survivingCounts[step];
            removePlants(alive - left);
            test::runFrames(1);
            alive = left;
            EXPECT_EQ(current(end), left < 12) << left << " plants left";
        }
        EXPECT_TRUE(current(end));
    }
}

TEST_F(PlayScenarioTest, EscapeDuringPlayQuitsWithoutALineThoughTheLoopUpdatesTheGameOnce)
{
    test::CaptureStream errors(std::cerr);
    press(sf::Keyboard::Escape);
    EXPECT_TRUE(GameStateManager::getInstance().isCloseRequested());
    EXPECT_FALSE(window->isOpen());
    // The frame in which the window closes still runs, on emptied registries.
    test::runFrames(1);
    EXPECT_TRUE(current(play));
    EXPECT_EQ(errors.text(), "");
}

// The shipped level without its beds, as a map whose garden failed to load
// would leave it.
class PlayWithoutPlantsTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        const fs::path assets = dir.root() / "Engine" / "Assets";
        fs::copy(fs::path(PEAFLARE_SOURCE_DIR) / "Engine" / "Assets", assets,
            fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path mapFile = assets / "Tiled" / "game.tmj";
        nlohmann::json map = nlohmann::json::parse(std::ifstream(mapFile));
        for (auto& layer : map["layers"]) {
            if (!layer.contains("objects"))
                continue;
            auto& objects = layer["objects"];
            objects.erase(std::remove_if(objects.begin(), objects.end(),
                              [](const nlohmann::json& o) { return o.value("type", "") == "Patch"; }),
                objects.end());
        }
        std::ofstream(mapFile) << map.dump();
        PlayScenarioFixture::SetUp();
    }

    test::GameDir dir;
};

TEST_F(PlayWithoutPlantsTest, ALevelThatNeverHadAPlantGoesOnByItself)
{
    std::error_code ignored;
    fs::remove_all(RecordStore::defaultFile().parent_path(), ignored);
    enter(StateName::Menu);
    EXPECT_EQ(enter(StateName::Play), "");
    ASSERT_NE(object("Player"), nullptr) << "the level did not load";
    ASSERT_FALSE(objectsOfType(ObjectType::Cow).empty());
    EXPECT_TRUE(objectsOfType(ObjectType::Plant).empty());
    // A count of none would end it in the first frame.
    test::runFrames(300);
    EXPECT_TRUE(current(play));
    // Nor is a game recorded when quit.
    GameStateManager::getInstance().shutdown();
    test::runFrames(1);
    EXPECT_FALSE(fs::exists(RecordStore::defaultFile()));
}

// The farmer's reach and deeds as the player sees them. Nothing lies in his reach where he starts.
class DeedsScenarioTest : public PlayScenarioTest {
protected:
    std::set<std::string> marked(ReachMarks::Kind kind) const
    {
        std::set<std::string> ids;
        for (const ReachMarks::Mark& mark : play->getReachMarks().shown()) {
            if (mark.kind == kind)
                ids.insert(mark.of);
        }
        return ids;
    }
    std::vector<DeedEffects::Effect> effects(DeedEffects::Kind kind) const
    {
        std::vector<DeedEffects::Effect> found;
        for (const auto& effect : play->getDeedEffects().shown()) {
            if (effect.kind == kind)
                found.push_back(effect);
        }
        return found;
    }
    std::set<std::string> effectsOn(DeedEffects::Kind kind) const
    {
        std::set<std::string> ids;
        for (const auto& effect : effects(kind))
            ids.insert(effect.of);
        return ids;
    }
    bool nothingShown() const { return play->getDeedEffects().shown().empty(); }

};

TEST_F(DeedsScenarioTest, TheMarksAreWhatThePetAndTheAxeReachAndGoWhenTheFarmerLeaves)
{
    test::runFrames(1);
    EXPECT_TRUE(play->getReachMarks().shown().empty()) << "marks with nothing in reach";

    // Squared distances just inside and at the reach, along an axis and the diagonal.
    const float justInside = std::sqrt(GardenRules::kReachSq - 0.1f);
    const sf::Vector2f offsets[] = {{justInside, 0.f}, {0.f, -GardenRules::kReach}, {-22.62f, -22.62f},
        {22.63f, 22.63f}, {0.f, justInside}};
    std::vector<sf::Vector2f> startedAt;
    std::set<std::string> inReach;
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        startedAt.push_back(plants[i]->getPosition());
        placeNearPlayer(*plants[i], offsets[i]);
        if (PlayState::distanceSquared(*player, *plants[i]) < GardenRules::kReachSq)
            inReach.insert(plants[i]->getId());
    }
    ASSERT_EQ(inReach.size(), 3u);
    const auto cow = cows.front();
    const sf::Vector2f cowAt = cow->getPosition();
    placeNearPlayer(*cow, {4.f, 4.f});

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
    std::set<std::string> petted;
    for (const auto& plant : plants) {
        if (plant->getComponent<PlantCmp>()->heart == 100.f)
            petted.insert(plant->getId());
    }
    EXPECT_EQ(petted, marked(ReachMarks::Kind::Plant));

    for (std::size_t i = 0; i < startedAt.size(); ++i)
        plants[i]->setPosition(startedAt[i]);
    cow->setPosition(cowAt);
    test::runFrames(1);
    EXPECT_TRUE(play->getReachMarks().shown().empty()) << "the marks stayed behind";
}

TEST_F(DeedsScenarioTest, HeartsRiseFromEachPlantPettedWhileTheKeyIsHeldAndGoAfterIt)
{
    placeNearPlayer(*plants[0], {10.f, 0.f});
    placeNearPlayer(*plants[1], {0.f, 10.f});
    placeNearPlayer(*plants[2], {GardenRules::kReach + 8.f, 0.f});
    const std::set<std::string> reached {plants[0]->getId(), plants[1]->getId()};

    press(sf::Keyboard::E);
    test::runFrames(1);
    EXPECT_EQ(effectsOn(DeedEffects::Kind::Heart), reached);
    // Held for two seconds of play, it sends up more hearts than one span holds at once.
    constexpr float kHeld = 2.f;
    std::set<float> starts;
    for (float held = 0.f; held < kHeld; held += kFrame) {
        test::runFrames(1);
        for (const auto& heart : effects(DeedEffects::Kind::Heart))
            starts.insert(heart.start.asSeconds());
    }
    EXPECT_EQ(effectsOn(DeedEffects::Kind::Heart), reached);
    EXPECT_GE(starts.size(), static_cast<std::size_t>(kHeld / DeedEffects::kHeartEvery) - 1);
    EXPECT_LE(effects(DeedEffects::Kind::Heart).size(), 2 * static_cast<std::size_t>(
        std::ceil(DeedEffects::spanOf(DeedEffects::Kind::Heart) / DeedEffects::kHeartEvery)));

    release(sf::Keyboard::E);
    EXPECT_TRUE(runUntil([this] { return effects(DeedEffects::Kind::Heart).empty(); }, 5.f)) << "hearts after the key was let go";
    test::runFrames(30);
    EXPECT_TRUE(effects(DeedEffects::Kind::Heart).empty());
}

TEST_F(DeedsScenarioTest, WateringSplashesEachPlantReachedFillsItsIconAndDropsACharge)
{
    placeNearPlayer(*plants[0], {10.f, 0.f});
    placeNearPlayer(*plants[1], {-6.f, 8.f});
    const std::set<std::string> reached {plants[0]->getId(), plants[1]->getId()};

    press(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), 4);
    EXPECT_EQ(effectsOn(DeedEffects::Kind::Splash), reached) << "a splash on the ground beside watered plants";
    EXPECT_EQ(effectsOn(DeedEffects::Kind::IconFill), reached);
    ASSERT_EQ(effects(DeedEffects::Kind::CanDrop).size(), 1u);
    // The fifth of the bar the can lost, at its right end.
    const sf::FloatRect bar = can->getBackground().getGlobalBounds();
    const sf::FloatRect drop = DeedEffects::areaOf(effects(DeedEffects::Kind::CanDrop).front());
    EXPECT_FLOAT_EQ(drop.left - bar.left, bar.width * 4.f / 5.f);
    EXPECT_FLOAT_EQ(drop.width, bar.width / 5.f);

    // Each effect lasts its span of play time, then goes.
    const float splashSpan = DeedEffects::spanOf(DeedEffects::Kind::Splash);
    test::runFrames(static_cast<int>(splashSpan * 0.8f / kFrame));
    EXPECT_EQ(effectsOn(DeedEffects::Kind::Splash), reached) << "gone before its span";
    test::runFrames(static_cast<int>(splashSpan * 0.4f / kFrame));
    EXPECT_TRUE(effects(DeedEffects::Kind::Splash).empty()) << "left after its span";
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
    const auto splashes = effects(DeedEffects::Kind::Splash);
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes.front().of, "") << "the splash is on the ground";
    const sf::FloatRect ground = ReachMarks::groundUnder(*player);
    const sf::FloatRect splash = DeedEffects::areaOf(splashes.front());
    EXPECT_LT(std::hypot(splash.left - ground.left, splash.top - ground.top), GardenRules::kReach)
        << "the splash is not at the farmer's feet";
    EXPECT_EQ(effects(DeedEffects::Kind::CanDrop).size(), 1u);
    EXPECT_TRUE(effects(DeedEffects::Kind::IconFill).empty());

    // It stays where it fell while the farmer walks off.
    player->move(40.f, 0.f);
    test::runFrames(1);
    EXPECT_EQ(DeedEffects::areaOf(effects(DeedEffects::Kind::Splash).front()), splash);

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
    test::runFrames(static_cast<int>(30.f / kFrame));
    EXPECT_EQ(effects(DeedEffects::Kind::Splash).size(), 1u) << "the splash went while paused";
    EXPECT_LT(DeedEffects::progressOf(effects(DeedEffects::Kind::Splash).front()), 0.2f);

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
    const auto fills = effects(DeedEffects::Kind::CanFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills.front().from, 2.f / 5.f);
    EXPECT_EQ(fills.front().of, player->getId());

    // Held on a full can, it fills nothing more.
    test::runFrames(20);
    release(sf::Keyboard::Space);
    EXPECT_LE(effects(DeedEffects::Kind::CanFill).size(), 1u);
    EXPECT_TRUE(runUntil([this] { return effects(DeedEffects::Kind::CanFill).empty(); }, 5.f));
}

TEST_F(DeedsScenarioTest, ASwingThatSendsACowHomeRaisesDustWhereItStoodAndWhereItLands)
{
    const auto cow = cows.front();
    const sf::Vector2f home = cow->getComponent<CowAICmp>()->home;
    placeNearPlayer(*cow, {4.f, 4.f});
    test::runFrames(1);
    const sf::Vector2f stood = cow->getPosition();
    const sf::FloatRect ground = ReachMarks::groundUnder(*cow);

    pressButton();
    test::runFrames(1);
    releaseButton();
    const auto dust = effects(DeedEffects::Kind::Dust);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_EQ(DeedEffects::areaOf(dust[0]), ground);
    EXPECT_FLOAT_EQ(DeedEffects::areaOf(dust[1]).left - ground.left, home.x - stood.x);
    EXPECT_FLOAT_EQ(DeedEffects::areaOf(dust[1]).top - ground.top, home.y - stood.y);

    // The cow is put straight back home, and the dust there is where it shows.
    test::runFrames(1);
    EXPECT_EQ(cow->getPosition(), home);
    const sf::FloatRect landed = ReachMarks::groundUnder(*cow);
    EXPECT_NEAR(DeedEffects::areaOf(dust[1]).left, landed.left, 0.01f);
    EXPECT_NEAR(DeedEffects::areaOf(dust[1]).top, landed.top, 0.01f);

    // A swing that reaches no cow raises none.
    ASSERT_TRUE(runUntil([this] { return nothingShown(); }, 5.f));
    pressButton();
    test::runFrames(1);
    releaseButton();
    EXPECT_TRUE(effects(DeedEffects::Kind::Dust).empty());
}

}
}
