#include "StrongPlayer.hpp"

#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "states/PlayState.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace loam::autoplay {
namespace {

constexpr int kGiveUpFrames = 20 * 60;
// A plant is looked after once both needs are at least this, well above where it starts to suffer.
constexpr float kTopUp = 85.f;
// Water costs a charge, so a plant gets it only once it is lower than this.
constexpr float kWaterBelow = 70.f;
// Seconds a plant needs beyond the walk to be saved: the watering and the sanity to climb back.
constexpr float kTriageMargin = 3.f;
// Leave a bed for another only when that one fails this soon and this much sooner.
constexpr float kEmergency = 5.f;
constexpr float kSwitchMargin = 10.f;
// A walking cow is met when it arrives within this many seconds and he is there first, or
// nearly: a cow that eats a moment costs a plant little.
constexpr float kCowSoon = 3.f;
constexpr float kCowLate = 0.5f;
// With this few charges left a bed may not be watered through, so the can is filled on the way.
constexpr int kLowCharges = 2;
// The water counts as on his way when it adds no more than this to the walk to the next bed.
constexpr float kOnTheWay = 2.f;

/// Seconds until a walking cow reaches the end of its path.
float cowArrives(const GameObject& cow, const SteeringCmp& steering)
{
    const auto& path = steering.getPath();
    if (path.empty())
        return 0.f;
    const sf::Vector2f first = steering.pointOf(path.back()) - cow.getPosition();
    float length = std::abs(first.x) + std::abs(first.y);
    length += static_cast<float>(path.size() - 1) * GardenRules::kWalkCellSize;
    return length / SteeringCmp::kSpeed;
}

}

StrongPlayer::StrongPlayer() = default;

std::shared_ptr<GameObject> StrongPlayer::cowToMeet(const GameObject& player)
{
    std::shared_ptr<GameObject> best;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& cow : live(ObjectType::Cow)) {
        const auto behaviour = cow->getComponent<CowAICmp>();
        if (!behaviour || behaviour->state == CowAICmp::AtHome || behaviour->state == CowAICmp::SentHome) {
            if (behaviour && behaviour->state == CowAICmp::AtHome)
                unreachable.erase(cow->getId());
            continue;
        }
        if (unreachable.count(cow->getId()))
            continue;
        const float walk = walkSeconds(player.getPosition(), cow->getPosition());
        float score = walk;
        if (behaviour->state == CowAICmp::Walking) {
            const auto steering = cow->getComponent<SteeringCmp>();
            if (!steering)
                continue;
            const float arrives = cowArrives(*cow, *steering);
            const auto& path = steering->getPath();
            const sf::Vector2f goal = path.empty() ? cow->getPosition() : steering->pointOf(path.front());
            const float toGoal = walkSeconds(player.getPosition(), goal);
            if (arrives > kCowSoon || toGoal > arrives + kCowLate)
                continue;
            score = toGoal;
        }
        // The cow he set out for stays his choice: choosing afresh every frame, he could turn
        // back and forth between two cows that lie about as far.
        if (cow->getId() == chased)
            score = -1.f;
        if (score < bestScore) {
            bestScore = score;
            best = cow;
        }
    }
    if (!best || best->getId() != chased) {
        chased = best ? best->getId() : std::string();
        chaseFrames = 0;
    }
    // A cow that stands where the axe cannot reach is left to its meal.
    if (best && ++chaseFrames > kGiveUpFrames) {
        unreachable.insert(chased);
        return nullptr;
    }
    return best;
}

void StrongPlayer::act()
{
    const auto player = GameObjectManager::getInstance().getGameObject(kPlayerId);
    const auto can = player ? player->getComponent<WaterNotiCmp>() : nullptr;
    if (!player || !can) {
        hands.apply();
        return;
    }
    hands.holdPet(!afterClick);
    afterClick = false;
    tick();

    if (const auto cow = cowToMeet(*player)) {
        shoo(*player, *cow);
        hands.apply();
        return;
    }
    const int charges = can->getCharges();
    if (charges == 0) {
        refill(*player);
        hands.apply();
        return;
    }

    std::string neediest;
    float neediestLeft = std::numeric_limits<float>::max();
    float currentLeft = std::numeric_limits<float>::max();
    sf::Vector2f neediestAt = player->getPosition();
    for (const auto& plant : live(ObjectType::Plant)) {
        const auto needs = plant->getComponent<PlantCmp>();
        if (!needs)
            continue;
        const float left = secondsLeft(*needs);
        // Triage: a plant that fails before he could reach it is given up for the others.
        if (left < walkSeconds(player->getPosition(), plant->getPosition()) + kTriageMargin)
            continue;
        if (left < neediestLeft) {
            neediestLeft = left;
            neediest = bedOf(*plant);
            neediestAt = plant->getPosition();
        }
        if (bedOf(*plant) == bed)
            currentLeft = std::min(currentLeft, left);
    }
    if (neediest.empty()) {
        hands.apply();
        return;
    }
    if (neediestLeft < kEmergency && currentLeft > neediestLeft + kSwitchMargin)
        bed.clear();
    if (!bed.empty() && tend(*player, bed, charges)) {
        hands.apply();
        return;
    }
    bed.clear();
    const auto water = live(ObjectType::WaterTrigger);
    if (charges < can->getCapacity() && !water.empty()) {
        const sf::Vector2f pond = water.front()->getPosition();
        const float direct = walkSeconds(player->getPosition(), neediestAt);
        const float trip = walkSeconds(player->getPosition(), pond) + walkSeconds(pond, neediestAt);
        // Filled before it runs dry: with few charges left, or where the water is on his way.
        const bool low = charges <= kLowCharges && neediestLeft > trip;
        const bool onTheWay = trip - direct < kOnTheWay && neediestLeft > trip + kTriageMargin;
        if (low || onTheWay || neediestLeft > trip + kSwitchMargin) {
            refill(*player);
            hands.apply();
            return;
        }
    }
    bed = neediest;
    if (!tend(*player, bed, charges))
        walkTo(*player, neediestAt);
    hands.apply();
}

bool StrongPlayer::tend(const GameObject& player, const std::string& name, int charges)
{
    std::shared_ptr<GameObject> target;
    float lowest = kTopUp;
    for (const auto& plant : live(ObjectType::Plant)) {
        const auto needs = plant->getComponent<PlantCmp>();
        if (!needs || bedOf(*plant) != name)
            continue;
        const bool thirsty = charges > 0 && needs->water < kWaterBelow;
        // One that wants only the pet key, which he holds, is looked after where he stands.
        if (!thirsty && PlayState::distanceSquared(player, *plant) < kReachSq)
            continue;
        const float need = std::min(thirsty ? needs->water : kTopUp, needs->heart);
        if (need < lowest) {
            lowest = need;
            target = plant;
        }
    }
    if (!target)
        return false;
    if (PlayState::distanceSquared(player, *target) >= kReachSq) {
        walkTo(player, target->getPosition());
        return true;
    }
    tapSpace();
    return true;
}

void StrongPlayer::shoo(const GameObject& player, const GameObject& cow)
{
    // The button has to be seen up, with the pet key still up, before the next swing.
    if (swingAt(player, cow))
        afterClick = true;
}

}
