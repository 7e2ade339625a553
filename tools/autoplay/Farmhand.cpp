/*
 * Gives a scripted farmer his shared senses and moves: estimates of how long a plant lasts and a
 * walk takes, and the steps for walking, filling the can and swinging the axe. Moves only record
 * choices in the hands, which the derived player applies once a frame. Space and the axe share one
 * release counter, so a press of either delays the other.
 */
#include "Farmhand.hpp"

#include "gameplay/GardenRules.hpp"
#include "gameplay/PlantCmp.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "states/PlayState.hpp"

#include <algorithm>
#include <cmath>

namespace loam::autoplay {
namespace {

// Paths bend round beds and fences; straight distances are this much too short on average.
constexpr float kDetour = 1.4f;

}

std::vector<std::shared_ptr<GameObject>> Farmhand::live(ObjectType type)
{
    return GameObjectManager::getInstance().getLiveObjectsByType(type);
}

std::string Farmhand::bedOf(const GameObject& plant)
{
    const std::string& id = plant.getId();
    // "rose12" gives "rose"; an id of digits alone gives an empty name, as npos + 1 wraps to 0.
    return id.substr(0, id.find_last_not_of("0123456789") + 1);
}

float Farmhand::secondsLeft(const PlantCmp& needs)
{
    constexpr float low = PlantCmp::kNeedThreshold;
    // A garden that does not drain would have him divide by nothing.
    const float share = std::max(needs.drainShare, 0.01f);
    const float waterRate = needs.waterDecayRate * share;
    const float heartRate = needs.heartDecayRate * share;
    const float waterLeft = (needs.water - low) / waterRate;
    const float heartLeft = (needs.heart - low) / heartRate;
    const float fine = std::max(0.f, std::min(waterLeft, heartLeft));
    float drop = (needs.water < low ? waterRate : 0.f) + (needs.heart < low ? heartRate : 0.f);
    // Neither need is low yet, so both rates are assumed. With water 10 above the threshold
    // falling by 2 a second, heart 30 above falling by 3, and sanity 40, that is 5 + 40 / 5 = 13
    // seconds.
    if (drop <= 0.f)
        drop = waterRate + heartRate;
    return fine + std::max(0.f, needs.sanity) / drop;
}

float Farmhand::walkSeconds(sf::Vector2f from, sf::Vector2f to)
{
    const sf::Vector2f d = to - from;
    return (std::abs(d.x) + std::abs(d.y)) * kDetour / GardenRules::kFarmerSpeed;
}

sf::FloatRect Farmhand::boxOf(const GameObject& object)
{
    if (const auto box = object.getComponent<BoxCollisionCmp>())
        return box->getShape();
    return {object.getPosition(), {0.f, 0.f}};
}

void Farmhand::walkTo(const GameObject& player, sf::Vector2f position)
{
    // The walker steers the collision box, which sits off the farmer's position.
    const sf::FloatRect farmer = boxOf(player);
    const sf::Vector2f corner(farmer.left, farmer.top);
    // The goal is shifted by the same offset: with the corner 4 px right of the position, a goal
    // at x = 100 becomes 104.
    walker.walkTo(corner, position + (corner - player.getPosition()), hands);
}

void Farmhand::refill(const GameObject& player)
{
    const auto water = live(ObjectType::WaterTrigger);
    if (water.empty())
        return;
    const sf::FloatRect zone = boxOf(*water.front());
    const sf::FloatRect farmer = boxOf(player);
    if (zone.intersects(farmer)) {
        tapSpace();
        return;
    }
    // Centres the farmer's box on the zone: left 100, width 40 and a farmer 16 wide give 100 + 20
    // - 8 = 112.
    walker.walkTo({farmer.left, farmer.top}, {zone.left + zone.width / 2.f - farmer.width / 2.f,
        zone.top + zone.height / 2.f - farmer.height / 2.f}, hands);
}

bool Farmhand::swingAt(const GameObject& player, const GameObject& cow)
{
    if (PlayState::distanceSquared(player, cow) >= kAxeReachSq) {
        walkTo(player, cow.getPosition());
        return false;
    }
    if (!canPress())
        return false;
    // Overrides a pet key chosen earlier in this frame; the last choice before the hands are
    // applied counts.
    hands.holdPet(false);
    hands.click();
    waitBeforeNextPress();
    return true;
}

void Farmhand::tapSpace()
{
    if (!canPress())
        return;
    hands.tapSpace();
    waitBeforeNextPress();
}

void Farmhand::tick()
{
    // A press sets the counter to 2, so the next frame stays released and the one after may press
    // again.
    if (releaseFrames > 0)
        --releaseFrames;
}

}
