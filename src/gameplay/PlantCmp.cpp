/*
 * Runs a plant's needs forward one frame and passes the result to its icons. Water and heart drain
 * first, so sanity is judged on this frame's values, and the icons come last, so they show what
 * the other steps left behind. The rates are public fields that other code also changes, so they
 * are read afresh each frame.
 */
#include "gameplay/PlantCmp.hpp"

#include "gameplay/IconCmp.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/GameObject.hpp"

namespace loam {
namespace {

constexpr float kRampPeriod = 30.f;
constexpr float kRampStep = 0.1f;
constexpr float kEatenRate = 3.f;

}

PlantCmp::PlantCmp(GameObject& owner)
    : IComponent(owner)
{
}

bool PlantCmp::init()
{
    return true;
}

void PlantCmp::update(float deltaTime)
{
    rampUp();
    decay(deltaTime);
    suffer(deltaTime);
    recover(deltaTime);
    sufferCows(deltaTime);
    showLevels();
}

std::optional<int> PlantCmp::iconLevel(float value)
{
    // Each band takes its lower bound and leaves its upper one to the band above: 80 is Best, 79.9
    // is Good. A value of -0.1 or 100.5 gives no level.
    if (value >= 80.f && value <= 100.f)
        return IconAnimation::Best;
    if (value >= 60.f && value < 80.f)
        return IconAnimation::Good;
    if (value >= 40.f && value < 60.f)
        return IconAnimation::Middle;
    if (value >= 20.f && value < 40.f)
        return IconAnimation::Poor;
    if (value >= 0.f && value < 20.f)
        return IconAnimation::Worst;
    return std::nullopt;
}

void PlantCmp::rampUp()
{
    if (rampClock.getElapsedTime().asSeconds() >= kRampPeriod) {
        heartDecayRate += kRampStep;
        waterDecayRate += kRampStep;
        // The restart drops time past the 30 s, so at most one step is added per update, however
        // long the frame was.
        rampClock.restart();
    }
}

void PlantCmp::decay(float deltaTime)
{
    water -= deltaTime * waterDecayRate * drainShare;
    heart -= deltaTime * heartDecayRate * drainShare;
}

void PlantCmp::suffer(float deltaTime)
{
    // At exactly 60 a need neither hurts nor heals. With both needs short sanity loses both rates:
    // 1.1 + 1.1 = 2.2 a second at the starting rates and a full share.
    if (water < kNeedThreshold)
        sanity -= deltaTime * waterDecayRate * drainShare;
    if (heart < kNeedThreshold)
        sanity -= deltaTime * heartDecayRate * drainShare;
}

void PlantCmp::recover(float deltaTime)
{
    if (water > kNeedThreshold && heart > kNeedThreshold) {
        // Above the cap sanity holds, and so does the flag: the plant is still
        // counted as recovering.
        if (sanity <= sanityRegenCap) {
            regenerating = true;
            sanity += deltaTime * sanityRegenRate;
        }
    } else {
        regenerating = false;
    }
}

void PlantCmp::sufferCows(float deltaTime)
{
    if (beingEaten)
        sanity -= deltaTime * kEatenRate;
    beingEaten = false;
}

void PlantCmp::showLevels()
{
    const auto& components = gameObject.getComponents();
    // The index outlives the call: with five components searched and a sixth added, only the sixth
    // is cast.
    for (; iconsSearched < components.size(); ++iconsSearched) {
        if (auto* const icon = dynamic_cast<IconCmp*>(components[iconsSearched].get()))
            icons.push_back(icon);
    }
    for (IconCmp* const icon : icons) {
        const auto value = valueShownBy(*icon);
        if (!value)
            continue;
        // A value outside 0..100 keeps the level last shown.
        if (const auto level = iconLevel(*value))
            icon->setAnimation(*level);
    }
}

std::optional<float> PlantCmp::valueShownBy(const IconCmp& icon) const
{
    switch (icon.getKind()) {
    case IconCmp::Sanity:
        return sanity;
    case IconCmp::Heart:
        return heart;
    case IconCmp::Water:
        return water;
    default:
        return std::nullopt;
    }
}

}
