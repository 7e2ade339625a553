#pragma once

#include "app/SoundEffect.hpp"
#include "platform/Clock.hpp"
#include "scene/IComponent.hpp"

#include <SFML/System/Vector2.hpp>

#include <memory>

namespace loam {

class SpriteAnimationCmp;
class SteeringCmp;

/// Written by every cow in every frame (true while eating); read by the play state.
extern bool cowEating;

/// Shared by all cows: restarted by every cow's init and by every shoo.
extern Clock cowClock;

/// A cow: waits at home on the shared cowClock, moos and walks to a random
/// plant through its SteeringCmp, eats there until shooed, and is then put
/// straight back home. Writes cowEating every frame.
class CowAICmp : public IComponent {
public:
    enum State { AtHome = 0, Walking = 1, SentHome = 2, Eating = 3 };

    explicit CowAICmp(GameObject& owner);

    /// Restarts cowClock, draws waitTime from [15, 35) s and takes the owner's
    /// position as home. Always true.
    bool init() override;
    /// Times everything on cowClock; deltaTime is not used.
    void update(float deltaTime) override;

    /// The axe hit this cow; handled by its next update.
    void requestShoo() { shooRequested = true; }

    /// One of a few voices the herd shares (OpenAL gives a process only so many sources): a cow
    /// takes the one the fewest cows alive hold, so up to that many cows moo each on its own.
    const SoundEffect& getMooSound() const { return *mooSound; }

    bool shooRequested = false;
    /// Seconds on cowClock before the cow sets off; drawn once per init.
    float waitTime = 0.f;
    int state = AtHome;
    sf::Vector2f home;

private:
    void setOff(SteeringCmp& steering);
    void shoo(SteeringCmp& steering);
    void act(SteeringCmp& steering, SpriteAnimationCmp& animation);

    std::shared_ptr<SoundEffect> mooSound;
};

}
