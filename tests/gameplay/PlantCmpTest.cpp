/*
 * Checks how a plant's water and heart run down, how sanity follows them, and how the icons show
 * the three values. Tests write the needs directly, call PlantCmp::update and read the results
 * back. Two inputs of time are involved: deltaTime scales drain, suffering and recovery, while the
 * rise of the decay rates follows TimeSource. An update of length 0 therefore refreshes icons or
 * rates without changing the needs.
 */
#include <gtest/gtest.h>

#include "gameplay/IconCmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObject.hpp"
#include "scene/RenderManager.hpp"
#include "support/TestSupport.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace loam {
namespace {

class PlantCmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        plant = std::make_shared<GameObject>("Rose0");
        needs = std::make_shared<PlantCmp>(*plant);
        plant->addComponent(needs);
    }

    std::shared_ptr<IconCmp> addIcon(int kind)
    {
        auto icon = std::make_shared<IconCmp>(*plant, RenderManager::getInstance().getWindow(),
            std::weak_ptr<sf::Texture>(), 1, 5, false, 1.f, kind);
        icon->addAnimations({{47, 1}, {48, 1}, {49, 1}, {50, 1}, {51, 1}});
        // Starts at the icon for the top band, so an icon that an update leaves alone is still at
        // 47.
        icon->setAnimation(47);
        plant->addComponent(icon);
        return icon;
    }

    std::shared_ptr<GameObject> plant;
    std::shared_ptr<PlantCmp> needs;
};

struct NeedsCase {
    const char* what;
    float water, heart, sanity;
    bool regeneratingBefore;
    float expectedSanity;
    bool expectedRegenerating;
};

// Full needs running down at 1.1 a second, 1.2 after the rise at 30 s, fall
// below 60 in the update that ends at 36 s; until then the plant is content.
TEST_F(PlantCmpTest, ANeglectedNewPlantKeepsItsSanityForThirtySixSeconds)
{
    float before = needs->sanity;
    float firstLoss = -1.f;
    for (int step = 1; step <= 100 && firstLoss < 0.f; ++step) {
        // The clock and the update must advance together. If the clock stood still the rate would
        // stay at 1.1, and the needs would fall below 60 only at 36.5 s (100 - 40.15 = 59.85).
        TimeSource::advance(sf::seconds(0.5f));
        needs->update(0.5f);
        if (step == 1) {
            // Recovery still applies at exactly 100 and gives 1 in half a second; above 100 it
            // stops, so sanity then holds at 101.
            EXPECT_EQ(needs->sanity, 101.f) << "a new plant is not content, or is eaten";
        }
        if (needs->sanity < before)
            firstLoss = step * 0.5f;
        before = needs->sanity;
    }
    EXPECT_EQ(firstLoss, 36.f);
}

TEST_F(PlantCmpTest, SanitySuffersAndRecoversByTheNeedsAfterDecay)
{
    // Rates of 1 at half a second keep every step exact: the update first
    // takes 0.5 off water and heart, a low need costs 0.5, recovery gives 1.
    needs->waterDecayRate = 1.f;
    needs->heartDecayRate = 1.f;
    // The needs are judged after the decay, with 60 as a neutral point: 60.5 drops to 60, which
    // costs nothing but clears the recovery flag. With sanity above 100 and both needs high,
    // sanity and flag are left as they were. In the last row 0.5 loses 0.5 for each need and ends
    // at -0.5.
    const std::vector<NeedsCase> cases = {
        {"water lands on 60: no suffering, no recovery", 60.5f, 100.f, 70.f, true, 70.f, false},
        {"heart lands on 60: no suffering, no recovery", 100.f, 60.5f, 70.f, true, 70.f, false},
        {"61 and 61 at sanity 100 recover", 61.5f, 61.5f, 100.f, false, 101.f, true},
        {"above the cap holds and keeps the flag", 61.5f, 61.5f, 101.f, true, 101.f, true},
        {"above the cap keeps a clear flag clear", 61.5f, 61.5f, 101.f, false, 101.f, false},
        {"low water costs its rate", 30.f, 100.f, 70.f, true, 69.5f, false},
        {"low heart costs its rate", 100.f, 30.f, 70.f, false, 69.5f, false},
        {"both low cost both rates", 30.f, 30.f, 70.f, false, 69.f, false},
        {"nothing is clamped", -10.f, -10.f, 0.5f, false, -0.5f, false},
    };
    for (const NeedsCase& c : cases) {
        SCOPED_TRACE(c.what);
        needs->water = c.water;
        needs->heart = c.heart;
        needs->sanity = c.sanity;
        needs->regenerating = c.regeneratingBefore;
        needs->update(0.5f);
        EXPECT_EQ(needs->water, c.water - 0.5f);
        EXPECT_EQ(needs->heart, c.heart - 0.5f);
        EXPECT_EQ(needs->sanity, c.expectedSanity);
        EXPECT_EQ(needs->regenerating, c.expectedRegenerating);
    }
}

// A slower garden drains and wears sanity down by its share of the rates; recovery and cows keep theirs.
TEST_F(PlantCmpTest, ItsDrainShareScalesDecayAndSufferingOnly)
{
    needs->waterDecayRate = 1.f;
    needs->heartDecayRate = 2.f;
    // In half a second the full rates take 0.5 off water and 1 off heart, and a low need costs
    // sanity the same amount. A share of 0.5 with both low costs 0.25 + 0.5. The eaten row gains
    // the whole 1 and loses the whole 1.5, whatever its share.
    const struct {
        float share;
        float water, heart;
        bool eaten;
        float expectedSanity;
    } cases[] = {
        {0.5f, 30.f, 30.f, false, 70.f - 0.25f - 0.5f},
        {0.75f, 30.f, 100.f, false, 70.f - 0.375f},
        {0.25f, 100.f, 100.f, false, 71.f},
        {0.5f, 100.f, 100.f, true, 71.f - 1.5f},
        {2.f, 100.f, 30.f, false, 70.f - 2.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.share << " at water " << c.water << ", heart " << c.heart);
        needs->drainShare = c.share;
        needs->water = c.water;
        needs->heart = c.heart;
        needs->sanity = 70.f;
        // Written for each row, because update clears the flag.
        needs->beingEaten = c.eaten;
        needs->update(0.5f);
        EXPECT_EQ(needs->water, c.water - 0.5f * c.share);
        EXPECT_EQ(needs->heart, c.heart - 1.f * c.share);
        EXPECT_EQ(needs->sanity, c.expectedSanity);
    }
}

TEST_F(PlantCmpTest, AnEatingCowHurtsForOneFrameOnly)
{
    needs->waterDecayRate = 1.f;
    needs->water = 30.f;
    needs->sanity = 50.f;
    needs->beingEaten = true;
    // Low water costs 0.5 and the cow 1.5, taking 50 to 48. The update then clears the flag, so a
    // cow has to set it again before the next one; here the second update costs just the 0.5 for
    // water.
    needs->update(0.5f);
    EXPECT_EQ(needs->sanity, 50.f - 0.5f - 1.5f);
    EXPECT_FALSE(needs->beingEaten);
    needs->update(0.5f);
    EXPECT_EQ(needs->sanity, 50.f - 0.5f - 1.5f - 0.5f);
}

TEST_F(PlantCmpTest, DecayRatesRiseEveryThirtySeconds)
{
    // The first rise waits for the full 30 seconds and adds 0.1; the next needs another 30.
    // Updates of length 0 show that the clock alone drives it.
    TimeSource::advance(sf::seconds(29.9f));
    needs->update(0.f);
    EXPECT_FLOAT_EQ(needs->waterDecayRate, 1.1f);

    TimeSource::advance(sf::seconds(0.1f));
    needs->update(0.f);
    EXPECT_FLOAT_EQ(needs->heartDecayRate, 1.2f);
    EXPECT_FLOAT_EQ(needs->waterDecayRate, 1.2f);

    TimeSource::advance(sf::seconds(30.f));
    needs->update(0.f);
    EXPECT_FLOAT_EQ(needs->heartDecayRate, 1.3f);
    EXPECT_FLOAT_EQ(needs->waterDecayRate, 1.3f);
}

// A band includes its lower end: 80 still gives 47 and 79.99 gives 48. Outside 0 to 100 there is
// no level.
TEST(PlantIconLevel, BandsOfTwentyFromTheTop)
{
    const std::vector<std::pair<float, std::optional<int>>> cases = {
        {100.f, 47}, {80.f, 47}, {79.99f, 48}, {60.f, 48}, {59.9f, 49}, {40.f, 49}, {39.9f, 50}, {20.f, 50},
        {19.9f, 51}, {0.f, 51}, {-0.01f, std::nullopt}, {100.01f, std::nullopt},
    };
    for (const auto& [value, level] : cases)
        EXPECT_EQ(PlantCmp::iconLevel(value), level) << value;
}

TEST_F(PlantCmpTest, EachIconShowsItsOwnValueAndKeepsItOutsideTheRange)
{
    const auto sanityIcon = addIcon(IconCmp::Sanity);
    const auto waterIcon = addIcon(IconCmp::Water);
    const auto heartIcon = addIcon(IconCmp::Heart);
    // A kind that matches none of the three needs, so its icon must stay at 47.
    const auto strayIcon = addIcon(7);

    needs->sanity = 25.f;
    needs->water = 70.f;
    needs->heart = 10.f;
    needs->update(0.f);
    EXPECT_EQ(sanityIcon->getAnimation(), 50);
    EXPECT_EQ(waterIcon->getAnimation(), 48);
    EXPECT_EQ(heartIcon->getAnimation(), 51);
    EXPECT_EQ(strayIcon->getAnimation(), 47);

    // Below 0 iconLevel gives no value, and the icon keeps the picture it had.
    needs->heart = -0.01f;
    needs->update(0.f);
    EXPECT_EQ(heartIcon->getAnimation(), 51);
}

TEST_F(PlantCmpTest, AnIconAddedAfterAnUpdateShowsItsValueFromTheNextOne)
{
    const auto waterIcon = addIcon(IconCmp::Water);
    needs->water = 70.f;
    needs->update(0.f);
    EXPECT_EQ(waterIcon->getAnimation(), 48);

    // Icons have to be found again after the first update; a list gathered once would miss this
    // one and leave it at 47 instead of 50.
    const auto heartIcon = addIcon(IconCmp::Heart);
    needs->heart = 30.f;
    needs->water = 10.f;
    needs->update(0.f);
    EXPECT_EQ(heartIcon->getAnimation(), 50);
    EXPECT_EQ(waterIcon->getAnimation(), 51);
}

}
}
