/*
 * Plays one frame of a farmer who tends one plant at a time. act() takes the first case that
 * applies: refill an empty can, rest after a finished plant, swing at a cow, walk closer, or water
 * and pet. The weak reference to the plant and the pause count carry over to the next frame, and
 * each path through act() ends in one hands.apply().
 */
#include "WeakPlayer.hpp"

#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "states/PlayState.hpp"

#include <algorithm>
#include <limits>

namespace loam::autoplay {
namespace {

// He waters a plant once its water icon shows it low, and pets it until its heart is up.
constexpr float kWaterBelow = 50.f;
constexpr float kHeartBelow = 80.f;
constexpr int kLookRoundFrames = 60;

}

std::shared_ptr<GameObject> WeakPlayer::worstPlant()
{
    std::shared_ptr<GameObject> worst;
    float lowest = std::numeric_limits<float>::max();
    for (const auto& candidate : live(ObjectType::Plant)) {
        const auto needs = candidate->getComponent<PlantCmp>();
        if (!needs)
            continue;
        const float need = std::min(needs->water, needs->heart);
        // Water 70 with heart 30 counts as 30, so it goes before water 40 with heart 90. A tie
        // keeps the earlier plant; without plants the result is null.
        if (need < lowest) {
            lowest = need;
            worst = candidate;
        }
    }
    return worst;
}

std::shared_ptr<GameObject> WeakPlayer::cowAt(const GameObject& plant)
{
    for (const auto& cow : live(ObjectType::Cow)) {
        const auto behaviour = cow->getComponent<CowAICmp>();
        // Distances are squared, so the factor 4 doubles the reach.
        if (behaviour && behaviour->state == CowAICmp::Eating
            && PlayState::distanceSquared(*cow, plant) < 4.f * GardenRules::kReachSq)
            return cow;
    }
    return nullptr;
}

void WeakPlayer::act()
{
    const auto player = GameObjectManager::getInstance().getGameObject(kPlayerId);
    const auto can = player ? player->getComponent<WaterNotiCmp>() : nullptr;
    if (!player || !can) {
        hands.apply();
        return;
    }
    tick();
    if (can->getCharges() == 0) {
        refill(*player);
        hands.apply();
        return;
    }

    auto target = plant.lock();
    const auto needs = target ? target->getComponent<PlantCmp>() : nullptr;
    if (!needs || (needs->water >= kWaterBelow && needs->heart >= kHeartBelow)) {
        // Done with one, he looks round a while before he picks the next.
        if (target || pause > 0) {
            plant.reset();
            if (target)
                pause = kLookRoundFrames;
            // The frame that finishes a plant already counts 60 down to 59, so he rests 60 frames
            // in all. A plant that is gone while pause is 0 gets replaced at once.
            --pause;
            hands.apply();
            return;
        }
        target = worstPlant();
        plant = target;
    }
    if (!target) {
        hands.apply();
        return;
    }
    if (const auto cow = cowAt(*target)) {
        swingAt(*player, *cow);
        hands.apply();
        return;
    }
    if (PlayState::distanceSquared(*player, *target) >= kReachSq) {
        walkTo(*player, target->getPosition());
        hands.apply();
        return;
    }
    // Looked up again, since the target may have been picked after needs was read.
    const auto tended = target->getComponent<PlantCmp>();
    if (!tended) {
        hands.apply();
        return;
    }
    if (tended->water < kWaterBelow)
        tapSpace();
    hands.holdPet(tended->heart < kHeartBelow);
    hands.apply();
}

}
