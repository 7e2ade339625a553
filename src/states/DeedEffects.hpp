#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Time.hpp>

#include <memory>
#include <string>
#include <vector>

namespace loam {

class WaterNotiCmp;

/// What the farmer's deeds did, shown for a moment in the world: hearts rising from a plant
/// petted, a splash on a plant watered (or on the ground where no plant was reached) and its
/// water icon filling, the can's bar losing a charge or filling up, and a puff of dust where a
/// cow was sent from and where it lands. The play state reports the deeds as its rules do them.
/// Each effect lasts its kind's span of play time, so effects stand still while the game is paused.
class DeedEffects : public IRenderComponent {
public:
    enum class Kind { Heart, Splash, IconFill, CanDrop, CanFill, Dust };

    struct Effect {
        Kind kind = Kind::Splash;
        /// The id of the object it stays with, empty for a spot on the ground.
        std::string of;
        /// Where it shows, in world pixels, as its object stood when it began.
        sf::FloatRect area;
        sf::Time start;
        std::weak_ptr<const GameObject> on;
        sf::Vector2f onAt;
        /// The part of its span the effect begins at: a can filled from half full fills its right half.
        float from = 0.f;
    };

    /// Seconds of play time an effect of `kind` lasts.
    static float spanOf(Kind kind);
    /// While a plant is petted, a heart rises from it this often, in seconds.
    static constexpr float kHeartEvery = 0.25f;

    DeedEffects(GameObject& owner, sf::RenderTarget& target);

    bool init() override;
    void update(float) override {}
    void draw() override;

    void petted(const std::shared_ptr<const GameObject>& plant);
    void watered(const std::shared_ptr<const GameObject>& plant);
    /// A charge poured where no plant was in reach wets the ground in front of the farmer.
    void spilled(const std::shared_ptr<const GameObject>& farmer);
    /// The charge the can's bar just lost drops out of it.
    void chargeSpent(const std::shared_ptr<const GameObject>& farmer, const WaterNotiCmp& can);
    /// The can's bar fills from what it held to full.
    void canFilled(const std::shared_ptr<const GameObject>& farmer, const WaterNotiCmp& can, int chargesBefore);
    /// A shooed cow: dust where it stands and where it lands, `home` being its position there.
    void sentHome(const GameObject& cow, sf::Vector2f home);

    /// Drops the effects whose span has passed.
    void forgetPast();
    void clear() { effects.clear(); }
    const std::vector<Effect>& shown() const { return effects; }
    /// Where `effect` shows now: it moves with its object while that lives.
    static sf::FloatRect areaOf(const Effect& effect);
    /// How far `effect` has come through its span, 0 to 1.
    static float progressOf(const Effect& effect);

private:
    void add(Kind kind, const std::shared_ptr<const GameObject>& on, const sf::FloatRect& area, float from = 0.f);
    void drawHeart(const sf::FloatRect& area, float progress);
    void drawSplash(const sf::FloatRect& area, float progress);
    void drawIconFill(const sf::FloatRect& area, float progress);
    void drawCanDrop(const sf::FloatRect& area, float progress);
    void drawCanFill(const sf::FloatRect& area, float from, float progress);
    void drawDust(const sf::FloatRect& area, float progress);

    std::vector<Effect> effects;
    sf::Texture heartPicture;
    sf::Sprite heart;
    sf::CircleShape dot;
    sf::RectangleShape block;
};

}
