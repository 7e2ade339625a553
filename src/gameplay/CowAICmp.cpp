/*
 * Runs each cow as a small state machine on a clock the whole herd shares. An update first lets
 * the clock, a shoo request and the steering's arrival change the state, in that order, and then
 * act carries out whatever state came of it. The steering does the walking and reports the
 * arrival; this code switches it on and off and takes the arrival flag back. Moos come from a
 * small set of voices that cows share.
 */
#include "gameplay/CowAICmp.hpp"

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/SoundLevels.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <algorithm>
#include <array>
#include <random>

namespace loam {

bool cowEating = false;
Clock cowClock(Clock::Counts::PlayTime);

namespace {

constexpr float kShortestWait = 15.f;
constexpr float kLongestWait = 35.f;

constexpr int kStartAnimation = CowAnimation::StandRight;
constexpr int kHomeAnimation = CowAnimation::StandLeft;
constexpr int kEatAnimation = CowAnimation::GrazeRight;

// Each sound holds one of OpenAL's sources, of which a process gets 256: a herd of its own
// voices would take them all and leave the rest of its cows failing loudly and silent.
constexpr std::size_t kMooVoices = 8;

// The slots hold weak pointers, so a voice lives only as long as some cow has it. An empty slot
// counts 0 users and is picked first: eight living cows get a voice each, and a ninth shares the
// first slot's.
std::shared_ptr<SoundEffect> takeMooVoice()
{
    static std::array<std::weak_ptr<SoundEffect>, kMooVoices> voices;
    const auto quietest = std::min_element(voices.begin(), voices.end(),
        [](const auto& a, const auto& b) { return a.use_count() < b.use_count(); });
    // Fails for a slot never filled or whose cows are all gone; a new voice then takes the slot.
    if (auto voice = quietest->lock())
        return voice;
    auto voice = std::make_shared<SoundEffect>();
    *quietest = voice;
    return voice;
}

}

CowAICmp::CowAICmp(GameObject& owner)
    : IComponent(owner)
    , mooSound(takeMooVoice())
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

    // Setting a buffer stops the sound, and the voice may be another cow's moo.
    const auto buffer = AssetManager::getInstance().getSoundBuffer(SoundKey::Cow);
    if (buffer && mooSound->getBuffer() != buffer.get())
        mooSound->setBuffer(buffer);
    mooSound->setVolume(SoundLevel::Cow);
    return true;
}

void CowAICmp::update(float)
{
    // A cow put together without its legs or its looks stands still.
    const auto steering = gameObject.getComponent<SteeringCmp>();
    const auto animation = gameObject.getComponent<SpriteAnimationCmp>();
    if (!steering || !animation)
        return;

    // The clock being shared, one shoo delays the others: with waits of 16 and 30 s, shooing the
    // first cow at 20 s leaves the second another 30 s at home.
    if (cowClock.getElapsedTime().asSeconds() >= waitTime && !steering->isActive())
        setOff(*steering);
    // Comes after setting off, so a cow due to leave in the frame it is shooed still ends up at
    // home.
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
    // Placed anew before each moo, since a shared voice may still be where another cow mooed.
    mooSound->placeAt(gameObject.getPosition() + gameObject.getCenterOffset());
    mooSound->play();
    steering.init();
    steering.setActive(true);
    state = Walking;
}

void CowAICmp::shoo(SteeringCmp& steering)
{
    // Without this, an arrival in the same frame would turn the shoo into eating.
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
        // The move home is done once, within the update that handled the shoo; the next one sets
        // the home animation.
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
