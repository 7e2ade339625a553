#pragma once

#include "Hands.hpp"
#include "Walker.hpp"
#include "gameplay/GardenRules.hpp"
#include "scene/ObjectType.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace loam {
class GameObject;
class PlantCmp;
}

namespace loam::autoplay {

/// What every scripted farmer who tends the garden sees and does alike: the live objects, a
/// plant's bed and how long it has, and the walking and the filling of the can, pressed as a
/// player presses the keys.
class Farmhand {
public:
    /// Reads the level that is loaded now.
    Farmhand() = default;

    static std::vector<std::shared_ptr<GameObject>> live(ObjectType type);
    /// The bed a plant grows in: its id without the index the factory appends.
    static std::string bedOf(const GameObject& plant);
    /// Seconds until the plant explodes if nobody comes: the needs run down to where the plant
    /// suffers first, then sanity falls by the rates of the needs that are low, at its share.
    static float secondsLeft(const PlantCmp& needs);
    /// Seconds to walk from one point to another, round what stands between.
    static float walkSeconds(sf::Vector2f from, sf::Vector2f to);
    static sf::FloatRect boxOf(const GameObject& object);

protected:
    /// Inside the game's reach with room for a plant that wanders on meanwhile (2 px); an eating
    /// cow stands still, so the axe needs hardly any.
    static constexpr float kReachSq = (GardenRules::kReach - 2.f) * (GardenRules::kReach - 2.f);
    static constexpr float kAxeReachSq = GardenRules::kReachSq - 24.f;

    /// Walks the farmer towards standing with his position at `position`.
    void walkTo(const GameObject& player, sf::Vector2f position);
    /// Walks to the water and, once there, presses space.
    void refill(const GameObject& player);
    /// Walks up to the cow and, once in reach, swings the axe with the pet key up, as the axe
    /// swings only then; true in the frame it swings.
    bool swingAt(const GameObject& player, const GameObject& cow);
    /// Presses space once: it must be seen up between two presses.
    void tapSpace();
    /// Counts down the frames a press must stay released; call once a frame.
    void tick();
    bool canPress() const { return releaseFrames == 0; }
    void waitBeforeNextPress() { releaseFrames = 2; }

    Walker walker;
    Hands hands;

private:
    /// Frames left in which a press (space or the button) must stay released before the next.
    int releaseFrames = 0;
};

}
