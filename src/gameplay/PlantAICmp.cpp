#include "gameplay/PlantAICmp.hpp"

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/SoundLevels.hpp"
#include "app/VoicePool.hpp"
#include "gameplay/PatchCmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace loam {
namespace {

constexpr float kCalmSanity = 50.f;
constexpr float kArrivalDistance = 2.f;

constexpr int kStandAnimation = PlantAnimation::Stand;
constexpr int kWalkAnimation = PlantAnimation::Hop;
constexpr int kWarningAnimation = PlantAnimation::Warning;
constexpr int kExplodeAnimation = PlantAnimation::Swell;
constexpr int kBlastAnimation = PlantAnimation::Blast;
constexpr int kBlastFrame = 5;
constexpr int kGoneFrame = 4;
/// From this frame on the swelling plant glows and flickers white before it bursts.
constexpr int kFirstGlowFrame = 4;

PlantAICmp::BlastHeard& blastHeard()
{
    static PlantAICmp::BlastHeard heard;
    return heard;
}

bool calmMotion()
{
    return PlayerSettings::getInstance().get().reducedMotion;
}

/// Every plant's bangs go out on these, so that one rings out after its plant is gone.
VoicePool& explosionVoices()
{
    static VoicePool voices(SoundLevel::ExplosionVoices);
    return voices;
}

}

PlantAICmp::PlantAICmp(GameObject& owner, std::weak_ptr<GameObject> patch)
    : IComponent(owner)
    , patch(std::move(patch))
{
}

bool PlantAICmp::init()
{
    explosionBuffer = AssetManager::getInstance().getSoundBuffer(SoundKey::Explosion);
    return true;
}

void PlantAICmp::update(float deltaTime)
{
    decideState();
    if (state == Wandering)
        wander(deltaTime);
    else if (state == Exploding)
        explode();
}

// A regenerating plant wanders at any sanity unless it is already exploding. Otherwise a drop from
// 60 to -5 gives Warning on this update and Exploding on the next, and a sanity of exactly 50
// already warns.
void PlantAICmp::decideState()
{
    const auto needs = gameObject.getComponent<PlantCmp>();
    if (!needs)
        return;
    const float sanity = needs->sanity;
    const bool recovering = needs->regenerating;

    // The tests run in this order on purpose: a plant reaches exploding only
    // from warning, so even a plunge to below zero shows the warning once.
    if ((sanity > kCalmSanity || recovering) && state != Exploding) {
        state = Wandering;
    } else if ((sanity < kCalmSanity || !recovering) && state != Warning && state != Exploding) {
        state = Warning;
        setAnimation(kWarningAnimation);
    } else if (sanity <= 0.f && state != Exploding) {
        state = Exploding;
        setAnimation(kExplodeAnimation);
    }
}

void PlantAICmp::wander(float deltaTime)
{
    // walk assigns exactly 0 on arrival, so the comparison holds and the standing animation is set
    // as the next rest begins.
    if (timer == 0.f)
        setAnimation(kStandAnimation);
    timer += deltaTime;
    // The timer keeps growing during a walk, so the moving flag is what stops a new target being
    // drawn in every frame.
    if (timer > waitTime && !moving) {
        moving = true;
        setAnimation(kWalkAnimation);
        chooseTarget();
    }
    if (moving)
        walk(deltaTime);
}

void PlantAICmp::chooseTarget()
{
    // With the bed gone, or an object there that is no bed, the plant keeps
    // walking to the point it had.
    const auto bed = patch.lock();
    if (!bed)
        return;
    const auto bedCmp = bed->getComponent<PatchCmp>();
    if (!bedCmp)
        return;
    const sf::FloatRect& area = bedCmp->getArea();
    // rand() / RAND_MAX spans 0..1 whatever the C library's range; glibc's is
    // 2^31 - 1, not 32767, and dividing by 32767 there sends plants miles away.
    const double range = static_cast<double>(RAND_MAX);
    const int r1 = std::rand();
    // For a bed with left 100 and width 200, a draw at half the range gives x = 200. The point is
    // meant for the plant's centre, which walk measures against it.
    target.x = static_cast<float>(r1 / range * area.width + area.left);
    const int r2 = std::rand();
    target.y = static_cast<float>(r2 / range * area.height + area.top);
}

void PlantAICmp::walk(float deltaTime)
{
    const sf::Vector2f centre = gameObject.getPosition() + gameObject.getCenterOffset();
    const sf::Vector2f toTarget = target - centre;
    if (std::hypot(toTarget.x, toTarget.y) < kArrivalDistance) {
        timer = 0.f;
        moving = false;
    }

    sf::Vector2f halfFrame;
    if (const auto animation = gameObject.getComponent<SpriteAnimationCmp>()) {
        const sf::IntRect frame = animation->getSprite()->getTextureRect();
        halfFrame = sf::Vector2f(static_cast<float>(frame.width) * 0.5f, static_cast<float>(frame.height) * 0.5f);
    }
    // Each step covers the fraction deltaTime of the distance left: 100 px away, a frame of 0.016
    // s moves the plant 1.6 px, and it slows as it nears. That is why arrival is a distance rather
    // than equality. The clamp keeps a frame longer than a second from overshooting the target.
    const float t = std::clamp(deltaTime, 0.f, 1.f);
    const sf::Vector2f nextCentre = centre * (1.f - t) + target * t;
    gameObject.setPosition(nextCentre - halfFrame);
}

void PlantAICmp::explode()
{
    const auto animation = gameObject.getComponent<SpriteAnimationCmp>();
    const int frame = animation ? animation->currentFrame : -1;

    // For a player who cannot bear flicker the plant stays swollen, unlit, until the blast.
    if (animation && animation->getAnimation() == kExplodeAnimation && frame >= kFirstGlowFrame && calmMotion())
        animation->showFrame(kFirstGlowFrame - 1);
    if (blastPending)
        blast();
    if (frame == kBlastFrame) {
        setAnimation(kBlastAnimation);
        blastPending = true;
    }
    if (animation && animation->getAnimation() == kBlastAnimation && frame == kGoneFrame)
        gameObject.markForDelete();
}

void PlantAICmp::blast()
{
    // The bang is heard even when no camera is there to shake, or the player wants it still.
    if (const auto player = GameObjectManager::getInstance().getGameObject(kPlayerId)) {
        const auto camera = player->getComponent<CameraCmp>();
        if (camera && !calmMotion())
            camera->shake();
    }
    SoundEffect& bang = explosionVoices().take();
    bang.setBuffer(explosionBuffer);
    bang.setVolume(SoundLevel::Explosion);
    bang.setRingsOut(true);
    bang.placeAt(gameObject.getPosition() + gameObject.getCenterOffset());
    explosionSound = &bang;
    bang.play();
    if (const BlastHeard& heard = blastHeard())
        heard(gameObject);
    blastPending = false;
}

void PlantAICmp::onBlast(BlastHeard heard)
{
    blastHeard() = std::move(heard);
}

void PlantAICmp::setAnimation(int key) const
{
    if (const auto animation = gameObject.getComponent<SpriteAnimationCmp>())
        animation->setAnimation(key);
}

}
