/*
 * Runs the shipped garden and checks what tells the player of trouble he cannot see: arrows for
 * warning plants and eating cows, and the notice and marked count for lost plants. SetUp goes
 * through the menu into play and keeps the farmer and his camera, on which byDistance and inView
 * rest. The tests write component fields directly to start trouble, then run frames until the
 * game's own updates react. An object picked by distance is checked with inView before a test
 * relies on its being in or out of sight.
 */
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "states/LossNotice.hpp"
#include "states/Palette.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "states/TroubleArrows.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace loam {
namespace {

using Kind = TroubleArrows::Kind;

// On the shipped level, entered from the menu, the farmer where the level puts him: trouble far
// from him is outside the view.
class OutOfSightScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        ASSERT_TRUE(current(play));
        const auto player = object("Player");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use farmer
        // and camera without checking them for null.
        ASSERT_NE(player, nullptr);
        farmer = player;
        camera = player->getComponent<CameraCmp>();
        ASSERT_NE(camera, nullptr);
        test::runFrames(1);
    }

    /// Whether the window shows the object's middle through the camera's view.
    bool inView(const GameObject& thing) const
    {
        // Only the middle counts: an object whose rim still shows can be out of view. The
        // rectangle leaves out its right and bottom edges, so in a window 800 wide pixel 799 is
        // inside and 800 is not.
        const sf::Vector2i pixel
            = window->mapCoordsToPixel(thing.getPosition() + thing.getCenterOffset(), camera->shownView());
        return sf::IntRect(sf::Vector2i(), sf::Vector2i(window->getSize())).contains(pixel);
    }

    /// The live object of `type` farthest from the farmer, or nearest.
    std::shared_ptr<GameObject> byDistance(ObjectType type, bool farthest) const
    {
        // At least one live object of the type is needed: on an empty list both searches give
        // end(), which must not be dereferenced.
        auto all = objectsOfType(type);
        const auto closer = [&](const auto& a, const auto& b) {
            return PlayState::distanceSquared(*farmer, *a) < PlayState::distanceSquared(*farmer, *b);
        };
        // Squares keep the order of distances (3 and 5 become 9 and 25), so one comparison serves
        // both searches without a root.
        return farthest ? *std::max_element(all.begin(), all.end(), closer)
                        : *std::min_element(all.begin(), all.end(), closer);
    }

    static void upset(GameObject& plant)
    {
        auto needs = plant.getComponent<PlantCmp>();
        needs->water = needs->heart = 0.f;
        // Sanity stays well above zero so that the plant can be seen warning. The loss test sets
        // it to 1 instead, and waits for the plant to go.
        needs->sanity = 45.f;
    }
    static void soothe(GameObject& plant)
    {
        auto needs = plant.getComponent<PlantCmp>();
        // This only fills the needs. The plant's state and the arrows follow in later updates, so
        // callers run frames afterwards.
        needs->water = needs->heart = needs->sanity = 100.f;
    }

    std::vector<TroubleArrows::Arrow> arrows(Kind kind) const
    {
        // Copies, so that a result stays usable while later frames change the list of arrows
        // shown.
        std::vector<TroubleArrows::Arrow> found;
        for (const auto& arrow : play->getArrows().shown())
            if (arrow.kind == kind)
                found.push_back(arrow);
        return found;
    }

    sf::Color pixelAt(sf::Vector2f design) const
    {
        sf::Texture texture;
        // The texture takes the window's size because update() copies the whole window into it.
        texture.create(window->getSize().x, window->getSize().y);
        texture.update(*window);
        const sf::Vector2i pixel = window->mapCoordsToPixel(design, DesignSpace::view(window->getSize()));
        // getPixel does not check its range, so the point has to lie inside the window.
        return texture.copyToImage().getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y));
    }

    std::shared_ptr<GameObject> farmer;
    std::shared_ptr<CameraCmp> camera;
};

TEST_F(OutOfSightScenarioTest, APlantWarningOutOfSightHasAnArrowAtTheEdgeUntilItCalmsDown)
{
    EXPECT_TRUE(play->getArrows().shown().empty()) << "a garden at peace points at nothing";
    const auto far = byDistance(ObjectType::Plant, true);
    const auto near = byDistance(ObjectType::Plant, false);
    ASSERT_FALSE(inView(*far));
    ASSERT_TRUE(inView(*near));

    upset(*near);
    ASSERT_TRUE(runUntil([&] { return near->getComponent<PlantAICmp>()->state == PlantAICmp::Warning; }, 2.f));
    // Further frames after the warning began, so that an arrow made a little later than the
    // warning would be caught too.
    test::runFrames(3);
    EXPECT_TRUE(arrows(Kind::Plant).empty()) << "the view shows this plant's warning itself";

    upset(*far);
    // The near plant has been upset as well and not soothed, so a count of exactly one shows that
    // being in view is what keeps an arrow away.
    ASSERT_TRUE(runUntil([&] { return arrows(Kind::Plant).size() == 1; }, 2.f));
    EXPECT_EQ(far->getComponent<PlantAICmp>()->state, PlantAICmp::Warning);
    // Taken by value: arrows() returns a temporary, and a reference into it would dangle after
    // this line.
    const TroubleArrows::Arrow arrow = arrows(Kind::Plant).front();
    const sf::FloatRect edge = TroubleArrows::arrowArea();
    // One side is enough, within half a unit for rounding. Were left 40 and width 720, an x of
    // 759.8 would pass for the right side at 760.
    const bool onEdge = std::abs(arrow.at.x - edge.left) < 0.5f || std::abs(arrow.at.x - edge.left - edge.width) < 0.5f
        || std::abs(arrow.at.y - edge.top) < 0.5f || std::abs(arrow.at.y - edge.top - edge.height) < 0.5f;
    EXPECT_TRUE(onEdge) << arrow.at.x << ", " << arrow.at.y;
    // The plant lies beyond the arrow, seen from the farmer in the middle of the view.
    const sf::Vector2i farmerPixel
        = window->mapCoordsToPixel(farmer->getPosition() + farmer->getCenterOffset(), camera->shownView());
    const sf::Vector2f plantSide = arrow.towards - arrow.at;
    const sf::Vector2f farmerSide = sf::Vector2f(farmerPixel) - arrow.at;
    // A negative dot product means the two directions are more than a right angle apart. With the
    // arrow at (700, 300), the plant towards (760, 300) and the farmer at (400, 300), it is 60 *
    // -300 = -18000.
    EXPECT_LT(plantSide.x * farmerSide.x + plantSide.y * farmerSide.y, 0.f);
    // Drawn: its pointer, between the badge and the thing, in the alert's ink.
    const float length = std::hypot(plantSide.x, plantSide.y);
    // Scales the direction to 30 units: for (60, 0) the length is 60, the factor 0.5, and the
    // sample lies 30 to the right of the arrow.
    EXPECT_EQ(pixelAt(arrow.at + plantSide * (30.f / length)), Palette::kAlertInk);

    soothe(*far);
    soothe(*near);
    EXPECT_TRUE(runUntil([&] { return play->getArrows().shown().empty(); }, 2.f)) << "the trouble is over";
}

TEST_F(OutOfSightScenarioTest, ACowEatingOutOfSightHasAnArrowOfItsOwnShape)
{
    const auto cow = byDistance(ObjectType::Cow, true);
    ASSERT_FALSE(inView(*cow));
    // Set by hand, so the test need not wait for the cow to reach a plant.
    cow->getComponent<CowAICmp>()->state = CowAICmp::Eating;
    ASSERT_TRUE(runUntil([&] { return arrows(Kind::Cow).size() == 1; }, 1.f));
    EXPECT_TRUE(arrows(Kind::Plant).empty());
    cow->getComponent<CowAICmp>()->requestShoo();
    EXPECT_TRUE(runUntil([&] { return arrows(Kind::Cow).empty(); }, 1.f)) << "sent home, it eats no more";

    // A plant's arrow and a cow's, at one place pointing one way, differ in outline, not only in colour.
    const auto outline = [](Kind kind) {
        // On a transparent ground a pixel's alpha alone tells whether the arrow covers it,
        // whatever its colour.
        sf::RenderTexture texture;
        texture.create(160, 160);
        texture.clear(sf::Color::Transparent);
        TroubleArrows::draw(texture, {kind, {80.f, 90.f}, {300.f, 90.f}});
        // Finishes the drawing; the texture must not be read before this.
        texture.display();
        return texture.getTexture().copyToImage();
    };
    const sf::Image plant = outline(Kind::Plant);
    const sf::Image cowArrow = outline(Kind::Cow);
    std::size_t plantCovers = 0, cowCovers = 0, differing = 0;
    for (unsigned y = 0; y < 160; ++y) {
        for (unsigned x = 0; x < 160; ++x) {
            const bool a = plant.getPixel(x, y).a > 0;
            const bool b = cowArrow.getPixel(x, y).a > 0;
            plantCovers += a;
            cowCovers += b;
            // Counts the pixels covered by exactly one of the two, each bool adding 0 or 1.
            differing += a != b;
        }
    }
    // Without these two floors, one blank drawing beside a good one would pass the check on the
    // difference.
    EXPECT_GT(plantCovers, 1000u);
    EXPECT_GT(cowCovers, 1000u);
    EXPECT_GT(differing, 150u) << "the outlines are nearly one";
}

TEST_F(OutOfSightScenarioTest, EveryLostPlantHasANoticeAndTheStripsCountIsMarked)
{
    const std::string all = std::to_string(kShippedPlants);
    EXPECT_FALSE(play->getLossNotice().isShown());
    EXPECT_FALSE(play->getHud().isAlerted());

    removePlants(1);
    // The loss is noticed in an update, not at the removal itself.
    test::runFrames(1);
    EXPECT_EQ(play->getLossNotice().text(), "A plant was lost: 23 of " + all + " left");
    EXPECT_TRUE(play->getHud().isAlerted());
    EXPECT_EQ(play->getHud().getNumbers().plantsLeft, 23u);

    // A loss while one is told takes its place, and is told its whole time.
    test::runFrames(120);
    removePlants(1);
    test::runFrames(1);
    EXPECT_EQ(play->getLossNotice().text(), "A plant was lost: 22 of " + all + " left");
    const sf::Time told = TimeSource::now();
    ASSERT_TRUE(runUntil([&] { return !play->getLossNotice().isShown(); }, 10.f));
    // Had the second notice kept only the first one's remaining time, it would end about 120
    // frames early. Two frames of slack cover the one run before `told` was read and the step in
    // which the end is seen.
    EXPECT_GE((TimeSource::now() - told).asSeconds(), LossNotice::kShowSeconds - 2.f * kFrame);
    EXPECT_FALSE(play->getHud().isAlerted());
    EXPECT_EQ(play->getLossNotice().text(), "");

    // Two lost in one update are both told.
    removePlants(2);
    test::runFrames(1);
    EXPECT_EQ(play->getLossNotice().text(), "2 plants were lost: 20 of " + all + " left");

    // A plant that bursts on its own, out of sight, is told too.
    const auto far = byDistance(ObjectType::Plant, true);
    ASSERT_FALSE(inView(*far));
    // The last notice has to go first, or the wait for the next one would succeed at once.
    ASSERT_TRUE(runUntil([&] { return !play->getLossNotice().isShown(); }, 10.f));
    far->getComponent<PlantCmp>()->water = far->getComponent<PlantCmp>()->heart = 0.f;
    far->getComponent<PlantCmp>()->sanity = 1.f;
    ASSERT_TRUE(runUntil([&] { return play->getLossNotice().isShown(); }, 20.f));
    EXPECT_EQ(play->getLossNotice().text(), "A plant was lost: 19 of " + all + " left");
}

}
}
