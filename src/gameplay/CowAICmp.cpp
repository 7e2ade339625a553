#include "gameplay/CowAICmp.hpp"

#include "app/AssetManager.hpp"
#include "app/Globals.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <random>

namespace loam {
namespace {

constexpr float kShortestWait = 15.f;
constexpr float kLongestWait = 35.f;
constexpr float kMooVolume = 50.f;

constexpr int kStartAnimation = CowAnimation::StandRight;
constexpr int kHomeAnimation = CowAnimation::StandLeft;
constexpr int kEatAnimation = CowAnimation::GrazeRight;

}

CowAICmp::CowAICmp(GameObject& owner)
    : IComponent(owner)
{
}

bool CowAICmp::init()
{
    cowClock.restart();
    if (const auto animation = gameObject.getComponent<SpriteAnimationCmp>())
        animation->setAnimation(kStartAnimation);

    std::random_device seed;
    std::mt19937 engine(seed());
    waitTime = std::uniform_real_distribution<float>(kShortestWait, kLongestWait)(engine);

    home = gameObject.getPosition();
    state = AtHome;

    if (const auto buffer = AssetManager::getInstance().getSoundBuffer("cow"))
        mooSound.setBuffer(*buffer);
    mooSound.setVolume(kMooVolume);
    return true;
}

void CowAICmp::update(float)
{
    // A cow put together without its legs or its looks stands still.
    const auto steering = gameObject.getComponent<SteeringCmp>();
    const auto animation = gameObject.getComponent<SpriteAnimationCmp>();
    if (!steering || !animation)
        return;

    if (cowClock.getElapsedTime().asSeconds() >= waitTime && !steering->isActive())
        setOff(*steering);
    if (shooRequested)
        shoo(*steering);
    if (steering->isArrived()) {
        steering->setArrived(false);
        state = Eating;
    }
    act(*steering, *animation);
}

void CowAICmp::setOff(SteeringCmp& steering)
{
    mooSound.play();
    steering.init();
    steering.setActive(true);
    state = Walking;
}

void CowAICmp::shoo(SteeringCmp& steering)
{
    steering.setArrived(false);
    steering.setActive(true);
    shooRequested = false;
    cowClock.restart();
    state = SentHome;
}

void CowAICmp::act(SteeringCmp& steering, SpriteAnimationCmp& animation)
{
    switch (state) {
    case AtHome:
        cowEating = false;
        animation.setAnimation(kHomeAnimation);
        steering.setArrived(false);
        break;
    case Walking:
        cowEating = false;
        steering.setActive(true);
        steering.setArrived(false);
        break;
    case SentHome:
        cowEating = false;
        steering.setActive(false);
        steering.clearPath();
        steering.setArrived(false);
        gameObject.setPosition(home);
        state = AtHome;
        break;
    case Eating:
        cowEating = true;
        animation.setAnimation(kEatAnimation);
        break;
    default:
        break;
    }
}

}
