#pragma once

#include "app/SoundEffect.hpp"
#include "scene/IComponent.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>

namespace loam {

class SpriteAnimationCmp;

/// A plant's behaviour: wanders inside its bed while content, stands still
/// with a warning when its sanity is low, and explodes at 0, shaking the
/// player's camera, after which it removes itself. With the player's reduced motion the camera
/// keeps still and the swelling plant does not flicker; the blast itself still shows and sounds.
class PlantAICmp : public IComponent {
public:
    enum State { Wandering = 0, Warning = 1, Exploding = 3 };
    /// Told of every plant's bang as it sounds; the plant is still there.
    using BlastHeard = std::function<void(const GameObject& plant)>;

    /// The one listener to every plant's bang; empty to stop listening.
    static void onBlast(BlastHeard heard);

    /// `patch` is the bed whose area the plant wanders in.
    PlantAICmp(GameObject& owner, std::weak_ptr<GameObject> patch);

    /// Takes the "Explosion" sound from the asset cache; always true.
    bool init() override;
    void update(float deltaTime) override;

    /// The voice the bang went out on, which rings on after the plant is gone; none before it.
    const SoundEffect* getExplosionSound() const { return explosionSound; }

    int state = Wandering;
    /// Seconds since the plant last arrived somewhere, standing and walking.
    float timer = 0.f;
    /// Seconds of standing before the next walk.
    float waitTime = 3.f;
    /// Where the plant's centre walks to.
    sf::Vector2f target;
    bool moving = false;
    /// The blast frame was reached; the shake and the bang come next update.
    bool blastPending = false;

private:
    void decideState();
    void wander(float deltaTime);
    void chooseTarget();
    void walk(float deltaTime);
    void explode();
    void blast();
    void setAnimation(int key) const;

    std::weak_ptr<GameObject> patch;
    std::shared_ptr<sf::SoundBuffer> explosionBuffer;
    const SoundEffect* explosionSound = nullptr;
};

}
