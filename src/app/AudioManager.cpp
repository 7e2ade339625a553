/*
 * Plays sound effects and music through SFML and fades both over time, or keeps the game running
 * silently when no audio device works. Requests such as a pause or a change of tune mostly set
 * targets and speeds; update then moves the levels frame by frame and stops or pauses what has
 * reached silence, so it must keep running during a pause. Effects are tracked by plain pointers
 * in a table they enter and leave through add and remove, while music streams are held with shared
 * ownership. The volume heard is a product: the effect's or stream's own, its group's, its fade,
 * and the listener's gain.
 */
#include "app/AudioManager.hpp"

#include "app/SoundEffect.hpp"
#include "platform/QuietStandardError.hpp"
#include "platform/ReportFailure.hpp"

#include <AL/alc.h>
#include <AL/alext.h>
#include <SFML/Audio/Listener.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>

namespace loam {
namespace {

// The least time between two looks at the device, in seconds.
constexpr float kDeviceCheckSeconds = 1.f;
/// How long music takes to fade between screens, and a layer to come in or go.
constexpr float kScreenFadeSeconds = 0.5f;
constexpr float kLayerFadeSeconds = 1.5f;
/// How long the garden's sounds take to fade when a game ends or pauses.
constexpr float kEffectsFadeSeconds = 0.4f;

// Holds pointers without owning them. Whatever is in paused is also in alive, since pauseAll takes
// it from there and remove erases it from both.
struct SoundTable {
    std::set<SoundEffect*> alive;
    std::set<SoundEffect*> paused;
};

// At namespace scope, so it is made before and destroyed after every
// singleton that may own sound effects.
SoundTable soundTable;

// Null when no context is current, which is how a failed opening shows.
ALCdevice* currentDevice()
{
    ALCcontext* const context = alcGetCurrentContext();
    return context ? alcGetContextsDevice(context) : nullptr;
}

/// SFML makes its context current when its device opened.
bool deviceWorks()
{
    ALCdevice* const device = currentDevice();
    if (!device)
        return false;
    // A driver without this extension cannot tell of a lost device, so having a context counts as
    // working.
    if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE)
        return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

// Names the driver setting when there is one, as it may be the cause: with ALSOFT_DRIVERS=null the
// reason ends in "(ALSOFT_DRIVERS=null)".
std::string noDeviceReason()
{
    std::string reason = "no audio device could be opened";
    if (const char* drivers = std::getenv("ALSOFT_DRIVERS"))
        reason += std::string(" (ALSOFT_DRIVERS=") + drivers + ")";
    return reason;
}

}

AudioManager& AudioManager::getInstance()
{
    static AudioManager instance;
    return instance;
}

AudioManager::AudioManager()
{
    if (openDevice()) {
        available = true;
        applyVolume();
    } else {
        playWithoutSound(noDeviceReason());
    }
}

bool AudioManager::openDevice()
{
    // Without a device SFML reports every failed OpenAL call, and the sound
    // libraries OpenAL tries print their own complaints: the one line about
    // playing without sound says it all.
    const QuietStandardError quiet;
    // SFML opens its device with the first sound resource, so making this one triggers the opening
    // and keeping it holds the device open.
    deviceHold.emplace();
    if (deviceWorks()) {
        turnLimiterOn();
        return true;
    }
    // Letting go is what allows a later retry to open a device afresh; a kept resource would leave
    // SFML with its failed attempt.
    deviceHold.reset();
    return false;
}

void AudioManager::turnLimiterOn()
{
    // SFML makes its context without attributes; the device is reset with the limiter asked for,
    // which keeps the context and its sources.
    ALCdevice* const device = currentDevice();
    // The limiter is the attribute asked for, but the reset function belongs to the HRTF
    // extension, so both must be present.
    if (!device || alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") != ALC_TRUE
        || alcIsExtensionPresent(device, "ALC_SOFT_HRTF") != ALC_TRUE)
        return;
    const auto reset = reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(device, "alcResetDeviceSOFT"));
    // Pairs of name and value, ended by a zero.
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    if (reset)
        reset(device, attributes);
}

bool AudioManager::isLimiterOn() const
{
    ALCdevice* const device = available ? currentDevice() : nullptr;
    if (!device || alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") != ALC_TRUE)
        return false;
    // Asks the device itself, as it may turn the request down; starting from false, an unanswered
    // query counts as off.
    ALCint on = ALC_FALSE;
    alcGetIntegerv(device, ALC_OUTPUT_LIMITER_SOFT, 1, &on);
    return on == ALC_TRUE;
}

// Stops everything only if sound was on until now. The streams are forgotten with it, so a device
// that returns brings back no tune until one is played again.
void AudioManager::playWithoutSound(const std::string& reason)
{
    if (available)
        stopAll();
    available = false;
    reportFailure("playing without sound", reason);
}

bool AudioManager::retryDevice()
{
    // With the hold still there the device was lost in play, and it is enough to see whether it
    // works again. Without it no device ever opened, and a new attempt is made.
    if (!available && (deviceHold ? deviceWorks() : openDevice())) {
        available = true;
        applyVolume();
    }
    return available;
}

// Cheap enough to call each frame: between checks it only reads a clock.
void AudioManager::watchDevice()
{
    if (!available || sinceDeviceCheck.getElapsedTime().asSeconds() < kDeviceCheckSeconds)
        return;
    sinceDeviceCheck.restart();
    if (!deviceWorks())
        playWithoutSound("the audio device stopped working");
}

void AudioManager::update(float deltaTime)
{
    fadeEffects(deltaTime);
    fadeMusic(deltaTime);
}

// Moves each fading effect by its step. At -2.5 per second and frames of 0.1 s, a fade falls from
// 1 to 0.75, 0.5, 0.25 and 0, and there the effect is paused or stopped.
void AudioManager::fadeEffects(float deltaTime)
{
    for (SoundEffect* effect : soundTable.alive) {
        if (effect->fadeStep == 0.f || !effect->sound)
            continue;
        effect->fade = std::clamp(effect->fade + effect->fadeStep * deltaTime, 0.f, 1.f);
        effect->sound->setVolume(effectSourceVolume(effect->volume) * effect->fade);
        // Still under way. The clamp lands exactly on 0 or 1, so comparing with those values is
        // reliable.
        if (effect->fade > 0.f && effect->fade < 1.f)
            continue;
        effect->fadeStep = 0.f;
        // An effect that ended by itself during the fade is left alone; pausing or stopping
        // applies only to one still playing.
        if (effect->fade == 0.f && effect->sound->getStatus() == sf::Sound::Playing) {
            if (effect->atSilence == SoundEffect::AtSilence::Pause)
                effect->sound->pause();
            else
                effect->sound->stop();
        }
    }
}

void AudioManager::fadeMusic(float deltaTime)
{
    for (auto stream = streams.begin(); stream != streams.end();) {
        // A pause overrides the goal but leaves the target, so each layer returns to its own level
        // on resuming, the silent ones to silence.
        const float goal = musicPausing ? 0.f : stream->target;
        const float change = stream->speed * deltaTime;
        // Steps towards the goal without passing it: at speed 2 and 0.1 s, 0.9 rises to 1, not
        // 1.1. A level already at its goal stays there.
        stream->level = stream->level < goal ? std::min(goal, stream->level + change)
                                             : std::max(goal, stream->level - change);
        applyStreamVolume(*stream);
        // Only leaving streams are dropped. A silent layer plays on unheard, so that it is in step
        // when it fades in.
        if (stream->level == 0.f && stream->leaving) {
            stream->music->stop();
            stream = streams.erase(stream);
            continue;
        }
        ++stream;
    }
    // Layers pause together, once all are silent, so that they play on in step.
    const bool silent = std::all_of(streams.begin(), streams.end(), [](const Stream& s) { return s.level == 0.f; });
    if (musicPausing && silent) {
        for (Stream& stream : streams) {
            if (stream.music->getStatus() == sf::Music::Playing)
                stream.music->pause();
        }
    }
}

// A fresh start cancels any fade and takes the effect off the paused list, so a later resume does
// not touch it.
void AudioManager::play(SoundEffect& sound)
{
    if (!available || !sound.sound)
        return;
    sound.fade = 1.f;
    sound.fadeStep = 0.f;
    soundTable.paused.erase(&sound);
    sound.sound->setVolume(effectSourceVolume(sound.volume));
    if (sound.pitchSpread > 0.f) {
        // A spread of 0.1 gives a pitch between 0.9 and 1.1, drawn anew for each play.
        std::uniform_real_distribution<float> pitch(1.f - sound.pitchSpread, 1.f + sound.pitchSpread);
        sound.sound->setPitch(pitch(pitchEngine));
    }
    sound.sound->play();
}

AudioManager::Stream* AudioManager::findStream(const std::shared_ptr<sf::Music>& stream)
{
    for (Stream& playing : streams) {
        if (playing.music == stream)
            return &playing;
    }
    return nullptr;
}

void AudioManager::play(const std::shared_ptr<sf::Music>& stream, float ownVolume)
{
    if (!available || !stream)
        return;
    // A screen's own tune ends a pause left unresumed, as a quit from the pause menu leaves it.
    musicPausing = false;
    for (Stream& other : streams) {
        other.target = 0.f;
        other.speed = 1.f / kScreenFadeSeconds;
        other.leaving = true;
    }
    // If this tune was already playing it has just been marked as leaving; playAlong takes that
    // back, and it goes on from its present level without a restart.
    playAlong(stream, ownVolume, true);
}

void AudioManager::playAlong(const std::shared_ptr<sf::Music>& layer, float ownVolume, bool audible)
{
    if (!available || !layer)
        return;
    Stream* stream = findStream(layer);
    if (!stream) {
        streams.push_back({layer, ownVolume, 0.f, 1.f, 1.f, false});
        stream = &streams.back();
    }
    // The level is not set for a stream already known, so one caught in the middle of a fade turns
    // round from where it is.
    stream->ownVolume = ownVolume;
    stream->target = audible ? 1.f : 0.f;
    stream->speed = 1.f / kScreenFadeSeconds;
    stream->leaving = false;
    // Music is heard in the middle, wherever the farmer walks.
    layer->setRelativeToListener(true);
    layer->setPosition(0.f, 0.f, 0.f);
    applyStreamVolume(*stream);
    // Inaudible layers are started too, at no volume. A paused stream goes on from where it stood.
    if (layer->getStatus() != sf::Music::Playing)
        layer->play();
}

void AudioManager::fadeLayer(const std::shared_ptr<sf::Music>& layer, bool audible)
{
    // A leaving stream belongs to a screen being left and is not brought back; an unknown layer is
    // ignored.
    if (Stream* stream = findStream(layer); stream && !stream->leaving) {
        stream->target = audible ? 1.f : 0.f;
        stream->speed = 1.f / kLayerFadeSeconds;
    }
}

void AudioManager::fadeOutMusic()
{
    for (Stream& stream : streams) {
        stream.target = 0.f;
        stream.speed = 1.f / kScreenFadeSeconds;
        stream.leaving = true;
    }
}

void AudioManager::stopMusic()
{
    // Stopping waits for the music's streaming thread, which would otherwise
    // spin on a device that has gone.
    for (Stream& stream : streams)
        stream.music->stop();
    streams.clear();
    musicPausing = false;
}

float AudioManager::musicLevel(const std::shared_ptr<sf::Music>& music) const
{
    for (const Stream& stream : streams) {
        if (stream.music == music)
            return stream.level;
    }
    return 0.f;
}

// Lets ringing effects sound to their end and fades the other playing ones. Emptying the paused
// list means a later resumeAll brings none of them back.
void AudioManager::fadeOutEffects()
{
    soundTable.paused.clear();
    for (SoundEffect* effect : soundTable.alive) {
        if (effect->ringing || effect->getStatus() != sf::Sound::Playing)
            continue;
        effect->fadeStep = -1.f / kEffectsFadeSeconds;
        effect->atSilence = SoundEffect::AtSilence::Stop;
    }
}

// Only starts the fades; the actual pausing happens in update once silence is reached. Effects not
// playing now are not listed, so resuming does not start them.
void AudioManager::pauseAll()
{
    // A pause that was never resumed (its state left meanwhile) is forgotten.
    soundTable.paused.clear();
    if (!available)
        return;
    for (SoundEffect* effect : soundTable.alive) {
        if (effect->getStatus() == sf::Sound::Playing) {
            effect->fadeStep = -1.f / kEffectsFadeSeconds;
            effect->atSilence = SoundEffect::AtSilence::Pause;
            soundTable.paused.insert(effect);
        }
    }
    musicPausing = true;
    for (Stream& stream : streams)
        stream.speed = 1.f / kEffectsFadeSeconds;
}

void AudioManager::resumeAll()
{
    if (available) {
        for (SoundEffect* effect : soundTable.paused) {
            // A resume that comes before the fade-out has finished finds the effect still playing
            // and only turns the fade round; one that ended meanwhile is not started again.
            if (effect->sound->getStatus() == sf::Sound::Paused)
                effect->sound->play();
            effect->fadeStep = 1.f / kEffectsFadeSeconds;
        }
        for (Stream& stream : streams) {
            stream.speed = 1.f / kEffectsFadeSeconds;
            if (stream.music->getStatus() == sf::Music::Paused)
                stream.music->play();
        }
    }
    soundTable.paused.clear();
    musicPausing = false;
}

// Cuts everything off at once, without fades.
void AudioManager::stopAll()
{
    for (SoundEffect* sound : soundTable.alive)
        sound->stop();
    soundTable.paused.clear();
    stopMusic();
}

void AudioManager::placeListener(sf::Vector2f world)
{
    if (available)
        sf::Listener::setPosition(inSpace(world));
}

// Lays the flat world on the ground plane: its y becomes depth. With OpenAL's default listener,
// facing negative z, x is heard left and right and a smaller y lies ahead.
sf::Vector3f AudioManager::inSpace(sf::Vector2f world)
{
    return {world.x, 0.f, world.y};
}

// The set volume is kept while muted, so unmuting returns to it.
void AudioManager::setMuted(bool mute)
{
    muted = mute;
    applyVolume();
}

void AudioManager::setVolume(int percent)
{
    volume = std::clamp(percent, 0, 100);
    applyVolume();
}

void AudioManager::setMusicVolume(int percent)
{
    musicVolume = std::clamp(percent, 0, 100);
    applyMusicVolume();
}

void AudioManager::setEffectsVolume(int percent)
{
    effectsVolume = std::clamp(percent, 0, 100);
    // A change reaches the sounds that are playing.
    for (SoundEffect* sound : soundTable.alive) {
        // The fade is multiplied in, so a sound in the middle of fading does not jump back to full
        // level.
        if (sound->sound)
            sound->sound->setVolume(effectSourceVolume(sound->volume) * sound->fade);
    }
}

float AudioManager::effectSourceVolume(float ownVolume) const
{
    return ownVolume * static_cast<float>(effectsVolume) / 100.f;
}

void AudioManager::applyMusicVolume() const
{
    for (const Stream& stream : streams)
        applyStreamVolume(stream);
}

void AudioManager::applyStreamVolume(const Stream& stream) const
{
    // An own volume of 60 with music at 50 percent and a level of 0.5 gives 15.
    stream.music->setVolume(stream.ownVolume * static_cast<float>(musicVolume) / 100.f * stream.level);
}

float AudioManager::getScale() const
{
    return muted ? 0.f : static_cast<float>(volume) / 100.f;
}

// Does nothing without a device; the stored volume and mute are applied when one opens.
void AudioManager::applyVolume() const
{
    // The listener's gain multiplies every source's own, so all sounds keep
    // their proportions and a change reaches the ones already playing.
    if (available)
        sf::Listener::setGlobalVolume(getScale() * 100.f);
}

// The visitor must not cause the sound it is given to be removed, since that would erase the set's
// element under the loop.
void AudioManager::forEachSound(const std::function<void(const SoundEffect&)>& visit)
{
    for (const SoundEffect* sound : soundTable.alive)
        visit(*sound);
}

void AudioManager::add(SoundEffect& sound)
{
    soundTable.alive.insert(&sound);
}

// Must run before the effect is destroyed: the fades, the pauses and the volume changes all follow
// these pointers.
void AudioManager::remove(SoundEffect& sound)
{
    soundTable.alive.erase(&sound);
    soundTable.paused.erase(&sound);
}

}
