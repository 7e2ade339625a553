#include "StrongPlayer.hpp"

#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "states/PlayState.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace loam::autoplay {
namespace {

// Inside the game's reach with room for a plant that wanders on meanwhile (2 px); an eating
// cow stands still, so the axe needs hardly any.
constexpr float kReachSq = (GardenRules::kReach - 2.f) * (GardenRules::kReach - 2.f);
constexpr float kAxeReachSq = GardenRules::kReachSq - 24.f;
constexpr int kGiveUpFrames = 20 * 60;
// A plant is looked after once both needs are at least this, well above where it starts to suffer.
constexpr float kTopUp = 85.f;
// Water costs a charge, so a plant gets it only once it is lower than this.
constexpr float kWaterBelow = 70.f;
// Seconds a plant needs beyond the walk to be saved: the watering and the sanity to climb back.
constexpr float kTriageMargin = 3.f;
// Paths bend round beds and fences; straight distances are this much too short on average.
constexpr float kDetour = 1.4f;
// Leave a bed for another only when that one fails this soon and this much sooner.
constexpr float kEmergency = 5.f;
constexpr float kSwitchMargin = 10.f;
// With this few charges left a bed may not be watered through, so the can is filled on the way.
constexpr int kLowCharges = 2;

std::vector<std::shared_ptr<GameObject>> live(ObjectType type)
{
    return GameObjectManager::getInstance().getLiveObjectsByType(type);
}

/// The bed a plant grows in: its id without the index the factory appends.
std::string bedOf(const GameObject& plant)
{
    const std::string& id = plant.getId();
    return id.substr(0, id.find_last_not_of("0123456789") + 1);
}

/// Seconds until the plant explodes if nobody comes: the needs run down to where the plant
/// suffers first, then sanity falls by the rates of the needs that are low.
float secondsLeft(const PlantCmp& needs)
{
    constexpr float low = PlantCmp::kNeedThreshold;
    const float waterLeft = (needs.water - low) / needs.waterDecayRate;
    const float heartLeft = (needs.heart - low) / needs.heartDecayRate;
    const float fine = std::max(0.f, std::min(waterLeft, heartLeft));
    float drop = (needs.water < low ? needs.waterDecayRate : 0.f) + (needs.heart < low ? needs.heartDecayRate : 0.f);
    if (drop <= 0.f)
        drop = needs.waterDecayRate + needs.heartDecayRate;
    return fine + std::max(0.f, needs.sanity) / drop;
}

float walkSeconds(sf::Vector2f from, sf::Vector2f to)
{
    const sf::Vector2f d = to - from;
    return (std::abs(d.x) + std::abs(d.y)) * kDetour / GardenRules::kFarmerSpeed;
}

sf::FloatRect boxOf(const GameObject& object)
{
    if (const auto box = object.getComponent<BoxCollisionCmp>())
        return box->getShape();
    return {object.getPosition(), {0.f, 0.f}};
}

}

StrongPlayer::StrongPlayer() = default;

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
    if (releaseFrames > 0)
        --releaseFrames;

    std::shared_ptr<GameObject> eating;
    for (const auto& cow : live(ObjectType::Cow)) {
        const auto behaviour = cow->getComponent<CowAICmp>();
        if (!behaviour || behaviour->state != CowAICmp::Eating) {
            unreachable.erase(cow->getId());
            continue;
        }
        if (unreachable.count(cow->getId()) || (eating && eating->getId() == chased))
            continue;
        // The cow he set out for first: choosing the nearest afresh every frame, he could turn
        // back and forth between two cows that lie about as far.
        if (!eating || cow->getId() == chased
            || PlayState::distanceSquared(*player, *cow) < PlayState::distanceSquared(*player, *eating))
            eating = cow;
    }
    if (!eating || eating->getId() != chased) {
        chased = eating ? eating->getId() : std::string();
        chaseFrames = 0;
    }
    // A cow that eats where the axe cannot reach is left to its meal.
    if (eating && ++chaseFrames > kGiveUpFrames) {
        unreachable.insert(chased);
        eating = nullptr;
    }
    if (eating) {
        shoo(*player, *eating);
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
        const float trip = walkSeconds(player->getPosition(), pond) + walkSeconds(pond, neediestAt);
        const bool low = charges <= kLowCharges && neediestLeft > trip;
        if (low || neediestLeft > trip + kSwitchMargin) {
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

void StrongPlayer::shoo(const GameObject& player, const GameObject& cow)
{
    if (PlayState::distanceSquared(player, cow) >= kAxeReachSq) {
        walkTo(player, cow.getPosition());
        return;
    }
    if (releaseFrames > 0)
        return;
    // The axe swings only while the pet key is up, and the button has to be seen up, with the
    // pet key still up, before the next swing.
    hands.holdPet(false);
    hands.click();
    afterClick = true;
    releaseFrames = 2;
}

void StrongPlayer::refill(const GameObject& player)
{
    const auto water = live(ObjectType::WaterTrigger);
    if (water.empty())
        return;
    const sf::FloatRect zone = boxOf(*water.front());
    const sf::FloatRect farmer = boxOf(player);
    if (zone.intersects(farmer)) {
        if (releaseFrames == 0) {
            hands.tapSpace();
            releaseFrames = 2;
        }
        return;
    }
    walker.walkTo({farmer.left, farmer.top}, {zone.left + zone.width / 2.f - farmer.width / 2.f,
        zone.top + zone.height / 2.f - farmer.height / 2.f}, hands);
}

void StrongPlayer::walkTo(const GameObject& player, sf::Vector2f position)
{
    // The walker steers the collision box, which sits off the farmer's position.
    const sf::FloatRect farmer = boxOf(player);
    const sf::Vector2f corner(farmer.left, farmer.top);
    walker.walkTo(corner, position + (corner - player.getPosition()), hands);
}

bool StrongPlayer::tend(const GameObject& player, const std::string& name, int charges)
{
    std::shared_ptr<GameObject> target;
    float lowest = kTopUp;
    for (const auto& plant : live(ObjectType::Plant)) {
        const auto needs = plant->getComponent<PlantCmp>();
        if (!needs || bedOf(*plant) != name)
            continue;
        const float thirst = charges > 0 && needs->water < kWaterBelow ? needs->water : kTopUp;
        const float need = std::min(thirst, needs->heart);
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
    const auto needs = target->getComponent<PlantCmp>();
    if (needs->water < kWaterBelow && charges > 0 && releaseFrames == 0) {
        hands.tapSpace();
        releaseFrames = 2;
    }
    return true;
}

}
