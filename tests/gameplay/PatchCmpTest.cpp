/*
 * Checks how a bed places its plants, when its init fails, and how the loss of a plant speeds up
 * the heart decay of the others. A test destroys a plant by resetting its pointer in Bed::plants;
 * the next PatchCmp update notices the loss, drops the entry and raises the rate of the remaining
 * plants.
 */
#include <gtest/gtest.h>

#include "gameplay/PatchCmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "scene/GameObject.hpp"

#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

/// A bed at (200, 100) with a 64 x 64 box and four plants that only the test holds.
struct Bed {
    explicit Bed(const std::string& type)
        : object(std::make_shared<GameObject>(type + "Bed"))
        , patch(std::make_shared<PatchCmp>(*object, sf::FloatRect(200.f, 100.f, 64.f, 64.f)))
    {
        object->setPosition(200.f, 100.f);
        object->addComponent(std::make_shared<BoxCollisionCmp>(*object, sf::FloatRect(200.f, 100.f, 64.f, 64.f), true));
        object->addComponent(patch);
        for (int index = 0; index < 4; ++index) {
            auto plant = std::make_shared<GameObject>(type + std::to_string(index));
            plant->addComponent(std::make_shared<PlantCmp>(*plant));
            patch->addPlant(plant);
            // The vector ends up as the sole owner, since the patch does not keep the plant alive.
            // Resetting an entry therefore destroys the plant.
            plants.push_back(std::move(plant));
        }
    }

    // The plant at this index must still be alive; a reset entry is null and would be dereferenced
    // here.
    float heartRate(int index) const { return plants[index]->getComponent<PlantCmp>()->heartDecayRate; }

    // Declared before patch because members are initialised in this order and patch's initialiser
    // dereferences object.
    std::shared_ptr<GameObject> object;
    std::shared_ptr<PatchCmp> patch;
    std::vector<std::shared_ptr<GameObject>> plants;
};

TEST(PatchCmp, PutsEveryPlantAtThePositionPlusBoxOverCount)
{
    Bed bed("Rose");
    EXPECT_TRUE(bed.object->init());
    // With four plants the offset is 64 / 4 = 16 on both axes, giving (200 + 16, 100 + 16).
    for (const auto& plant : bed.plants)
        EXPECT_EQ(plant->getPosition(), sf::Vector2f(216.f, 116.f));
}

TEST(PatchCmp, InitFailsOnlyWithoutPlants)
{
    GameObject empty("Empty");
    PatchCmp patch(empty, sf::FloatRect(0.f, 0.f, 10.f, 10.f));
    EXPECT_FALSE(patch.init());

    // The owner has no BoxCollisionCmp, so init still succeeds but leaves the plant where it was.
    GameObject boxless("Boxless");
    PatchCmp bed(boxless, sf::FloatRect(0.f, 0.f, 10.f, 10.f));
    auto plant = std::make_shared<GameObject>("Lily0");
    plant->setPosition(3.f, 4.f);
    bed.addPlant(plant);
    EXPECT_TRUE(bed.init());
    EXPECT_EQ(plant->getPosition(), sf::Vector2f(3.f, 4.f));
}

TEST(PatchCmp, SurvivorsGrieveOnceForEachLossInTheirOwnBedOnly)
{
    Bed roses("Rose");
    Bed tulips("Tulip");

    roses.plants[1].reset();
    roses.patch->update(0.f);
    tulips.patch->update(0.f);
    // One loss adds 0.5 to the starting rate of 1.1.
    for (int index : {0, 2, 3})
        EXPECT_FLOAT_EQ(roses.heartRate(index), 1.6f);
    for (int index : {0, 1, 2, 3})
        EXPECT_FLOAT_EQ(tulips.heartRate(index), 1.1f);

    // A second update without a new loss must not add the grief again, because the dead entry is
    // already gone.
    roses.patch->update(0.f);
    EXPECT_FLOAT_EQ(roses.heartRate(0), 1.6f);
    EXPECT_EQ(roses.patch->getPlants().size(), 3u);

    roses.plants[0].reset();
    roses.plants[3].reset();
    roses.patch->update(0.f);
    // Two losses found in the same update count separately: 1.6 + 2 * 0.5 = 2.6.
    EXPECT_FLOAT_EQ(roses.heartRate(2), 2.6f);
    EXPECT_EQ(roses.patch->getPlants().size(), 1u);
}

TEST(PatchCmp, ASurvivorWithoutNeedsIsPassedOver)
{
    Bed roses("Rose");
    // This plant has no PlantCmp, so there is no rate to raise. It must be skipped without
    // stopping the others from grieving, and it still counts as a plant: 5 - 1 = 4.
    auto bare = std::make_shared<GameObject>("Bare");
    roses.patch->addPlant(bare);
    roses.plants[0].reset();
    roses.patch->update(0.f);
    EXPECT_FLOAT_EQ(roses.heartRate(1), 1.6f);
    EXPECT_EQ(roses.patch->getPlants().size(), 4u);
}

}
}
