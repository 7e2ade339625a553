/*
 * Holds weak references to a bed's plants, so a plant destroyed elsewhere shows up here as an
 * expired entry. init puts the plants on one common point; after that, update drops expired
 * entries and raises the heart decay of the survivors for each.
 */
#include "gameplay/PatchCmp.hpp"

#include "gameplay/PlantCmp.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "scene/GameObject.hpp"

namespace loam {
namespace {

constexpr float kGriefPerLoss = 0.5f;

}

PatchCmp::PatchCmp(GameObject& owner, sf::FloatRect area)
    : IComponent(owner)
    , area(area)
{
}

bool PatchCmp::init()
{
    const auto box = gameObject.getComponent<BoxCollisionCmp>();
    if (plants.empty())
        return false;
    if (!box)
        return true;

    const sf::FloatRect& shape = box->getShape();
    const sf::Vector2f start
        = plantStart(gameObject.getPosition(), sf::Vector2f(shape.width, shape.height), plants.size());
    for (const auto& entry : plants) {
        if (const auto plant = entry.lock())
            plant->setPosition(start);
    }
    return true;
}

// A box of 80 by 40 at (100, 200) with 4 plants gives (120, 210). The count must not be zero; init
// returns before the call when the bed is empty.
sf::Vector2f PatchCmp::plantStart(sf::Vector2f position, sf::Vector2f boxSize, std::size_t plantCount)
{
    const float count = static_cast<float>(plantCount);
    return position + sf::Vector2f(boxSize.x / count, boxSize.y / count);
}

void PatchCmp::update(float)
{
    std::vector<std::weak_ptr<GameObject>> survivors;
    survivors.reserve(plants.size());
    for (const auto& entry : plants) {
        if (entry.expired())
            grieve();
        else
            survivors.push_back(entry);
    }
    plants = std::move(survivors);
}

// Called once per expired entry while the old list is still whole, so two plants lost in one frame
// add 1.0 to each survivor's decay.
void PatchCmp::grieve()
{
    for (const auto& entry : plants) {
        const auto plant = entry.lock();
        if (!plant)
            continue;
        if (const auto needs = plant->getComponent<PlantCmp>())
            needs->heartDecayRate += kGriefPerLoss;
    }
}

}
