/*
 * Turns held direction actions into a step and a matching animation for the owner on each update.
 * The first held entry of the walk table supplies both; with none held, the current animation is
 * mapped to its standing counterpart, so the facing is remembered by the animation alone. While
 * toolBusy is set, input is not read and the animation is left as it is.
 */
#include "physics/MoveCmp.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

namespace loam {

bool toolBusy = false;

namespace {

struct Walk {
    const char* action;
    float x;
    float y;
    int animation;
};

// The order is the priority: the first held action wins, so there is no diagonal.
const Walk kWalks[] = {
    {ActionName::Up, 0.f, -1.f, FarmerAnimation::WalkUp},
    {ActionName::Down, 0.f, 1.f, FarmerAnimation::WalkDown},
    {ActionName::Left, -1.f, 0.f, FarmerAnimation::WalkLeft},
    {ActionName::Right, 1.f, 0.f, FarmerAnimation::WalkRight},
};

// An animation that is not a walk comes back unchanged, so an owner already standing stays as it
// is.
int standingFor(int walking)
{
    using namespace FarmerAnimation;
    switch (walking) {
    case WalkUp: return IdleUp;
    case WalkLeft: return IdleLeft;
    case WalkRight: return IdleRight;
    case WalkDown: return IdleDown;
    default: return walking;
    }
}

}

MoveCmp::MoveCmp(GameObject& owner, float speed)
    : IComponent(owner)
    , speed(speed)
{
}

bool MoveCmp::init()
{
    if (const auto animation = gameObject.getComponent<SpriteAnimationCmp>())
        animation->setAnimation(FarmerAnimation::IdleDown);
    return true;
}

void MoveCmp::update(float deltaTime)
{
    sf::Vector2f velocity;
    const auto animation = gameObject.getComponent<SpriteAnimationCmp>();

    if (!toolBusy) {
        const InputManager& input = InputManager::getInstance();
        const Walk* held = nullptr;
        for (const Walk& walk : kWalks) {
            if (input.isKeyDown(walk.action, gameObject.getPlayerIndex())) {
                held = &walk;
                break;
            }
        }
        if (held) {
            velocity = sf::Vector2f(held->x, held->y) * speed;
            if (animation)
                animation->setAnimation(held->animation);
        } else if (animation) {
            animation->setAnimation(standingFor(animation->getAnimation()));
        }
    }

    // Speed is a distance per second: at speed 100 and 0.02 s, Right adds 2 to x. With nothing
    // held the velocity is still zero.
    gameObject.setPosition(gameObject.getPosition() + velocity * deltaTime);
}

}
