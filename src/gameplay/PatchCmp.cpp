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

    const float count = static_cast<float>(plants.size());
    const sf::FloatRect& shape = box->getShape();
    const sf::Vector2f start = gameObject.getPosition() + sf::Vector2f(shape.width / count, shape.height / count);
    for (const auto& entry : plants) {
        if (const auto plant = entry.lock())
            plant->setPosition(start);
    }
    return true;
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
