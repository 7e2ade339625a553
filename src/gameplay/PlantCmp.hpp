#pragma once

#include "platform/Clock.hpp"
#include "scene/IComponent.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace loam {

class IconCmp;

/// A plant's three needs (water, heart, sanity, nominally 0 to 100, never
/// clamped) and their rates per second. Each update decays water and heart,
/// lets sanity suffer or recover, and shows the values on the owner's icons.
/// The play state writes water, heart and beingEaten; the bed raises
/// heartDecayRate; the plant's behaviour reads sanity and regenerating.
class PlantCmp : public IComponent {
public:
    explicit PlantCmp(GameObject& owner);

    bool init() override;
    void update(float deltaTime) override;

    /// Below this, water or heart wears the plant's sanity down; above it, both together let it recover.
    static constexpr float kNeedThreshold = 60.f;

    /// The icon key for a value: 47 for 80..100 down to 51 for 0..20, none outside 0..100.
    static std::optional<int> iconLevel(float value);

    float sanity = 100.f;
    float water = 100.f;
    float heart = 100.f;
    float heartDecayRate = 1.1f;
    float waterDecayRate = 1.1f;
    float sanityRegenRate = 2.f;
    /// Sanity rose in the latest update in which water and heart allowed it.
    bool regenerating = false;
    /// An eating cow is near this frame; every update clears it.
    bool beingEaten = false;
    float sanityRegenCap = 100.f;
    float refillValue = 100.f;
    /// The share of its rates the plant drains and suffers by: its level's pace times the
    /// player's (1: the rates as they are). The rates themselves rise as ever.
    float drainShare = 1.f;
    /// Both decay rates rise by 0.1 every 30 s of the plant's life.
    Clock rampClock {Clock::Counts::PlayTime};

private:
    void rampUp();
    void decay(float deltaTime);
    void suffer(float deltaTime);
    void recover(float deltaTime);
    void sufferCows(float deltaTime);
    void showLevels();
    std::optional<float> valueShownBy(const IconCmp& icon) const;

    /// The owner's icons in component order, found among its first iconsSearched components;
    /// components are only ever added, so only newer ones need looking at.
    std::vector<IconCmp*> icons;
    std::size_t iconsSearched = 0;
};

}
