/*
 * Runs each shipped level for twenty simulated seconds and checks every half second that no
 * plant's icon overlaps an icon of another plant. The test collects the live plants, takes their
 * icons with the bounds they have at that moment, and compares them pair by pair. It then finds
 * the plant drawn in front of the others and checks that its icons have not been moved from their
 * own place. The level has to be chosen before the states are entered.
 */
#include "app/StateNames.hpp"
#include "gameplay/IconCmp.hpp"
#include "gameplay/IconLayout.hpp"
#include "level/ShippedLevels.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace loam {
namespace {

// The plant is a plain pointer used to tell owners apart, valid while the list of plants it came
// from is kept. The bounds are a copy and do not follow later frames.
struct ShownIcon {
    const GameObject* plant;
    std::shared_ptr<IconCmp> icon;
    sf::FloatRect drawn;
};

std::vector<ShownIcon> iconsOf(const std::vector<std::shared_ptr<GameObject>>& plants)
{
    std::vector<ShownIcon> shown;
    for (const auto& plant : plants) {
        // Goes through all components, since a plant carries several icons and each one is needed.
        for (const auto& component : plant->getComponents()) {
            if (auto icon = std::dynamic_pointer_cast<IconCmp>(component))
                shown.push_back({plant.get(), icon, icon->getSprite()->getGlobalBounds()});
        }
    }
    return shown;
}

/// The plant drawn over all others where they meet: the lowest foot, the first id among equals.
const GameObject* topmost(const std::vector<std::shared_ptr<GameObject>>& plants)
{
    const auto foot = [](const GameObject& plant) { return plant.getPosition().y + plant.getSortOffset().y; };
    // The comparison is turned round so that the greatest foot counts as the smallest element.
    // With feet at 120, 140 and 140 and ids a, c and b, the result is b. The list must not be
    // empty, as the iterator found is dereferenced.
    return std::min_element(plants.begin(), plants.end(),
        [&](const auto& a, const auto& b) {
            return foot(*a) != foot(*b) ? foot(*a) > foot(*b) : a->getId() < b->getId();
        })
        ->get();
}

class PlantIconsScenarioTest : public test::PlayScenarioFixture,
                               public ::testing::WithParamInterface<const char*> {
};

// Through the first twenty seconds of a game left alone, while the beds' plants start on one spot,
// wander about each other, and begin to warn.
TEST_P(PlantIconsScenarioTest, NoPlantsIconLiesUnderAnotherPlantsIconOrBody)
{
    LevelChoice::getInstance().chooseShipped(GetParam());
    enter(StateName::Menu);
    ASSERT_EQ(enter(StateName::Play), "");
    ASSERT_TRUE(current(play));

    int checks = 0;
    // Forty steps of 30 frames make 20 s. The loop also stops if the game ends early, and the
    // count checked at the end turns that into a failure.
    for (int step = 0; step < 40 && current(play); ++step) {
        test::runFrames(30);
        const auto plants = objectsOfType(ObjectType::Plant);
        ASSERT_FALSE(plants.empty());
        const std::vector<ShownIcon> icons = iconsOf(plants);
        ASSERT_EQ(icons.size(), 3 * plants.size());
        ++checks;

        for (const ShownIcon& icon : icons) {
            // Drawn after every body of its layer, whatever its depth: no plant's body covers it.
            EXPECT_TRUE(icon.icon->drawnOverItsLayer());
            for (const ShownIcon& other : icons) {
                // A plant's own icons are not compared with each other. With 24 plants, each of
                // the 72 icons is held against the 69 of other plants.
                if (other.plant == icon.plant)
                    continue;
                ASSERT_FALSE(IconLayout::overlap(icon.drawn, other.drawn))
                    << GetParam() << " after " << step * 0.5f << " s: " << icon.plant->getId() << "'s icon at "
                    << icon.drawn.left << ", " << icon.drawn.top << " under " << other.plant->getId()
                    << "'s at " << other.drawn.left << ", " << other.drawn.top;
            }
        }
        const GameObject* first = topmost(plants);
        for (const ShownIcon& icon : icons) {
            if (icon.plant == first) {
                // The front plant keeps its icons where they belong, so any shift to avoid an
                // overlap has to come from the others.
                EXPECT_EQ(icon.drawn, icon.icon->recipePlace()) << first->getId();
            }
        }
    }
    EXPECT_EQ(checks, 40);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlantIconsScenarioTest, ::testing::ValuesIn(ShippedLevels::kFileNames),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // Test names may not contain a dot, so the name is cut at the first one: "game.tmj"
        // becomes "game".
        std::string name = info.param;
        return name.substr(0, name.find('.'));
    });

}
}
