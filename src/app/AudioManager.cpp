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

constexpr float kDeviceCheckSeconds = 1.f;

struct SoundTable {
    std::set<SoundEffect*> alive;
    std::set<SoundEffect*> paused;
};

// At namespace scope, so it is made before and destroyed after every
// singleton that may own sound effects.
SoundTable soundTable;

/// SFML makes its context current when its device opened.
bool deviceWorks()
{
    ALCcontext* const context = alcGetCurrentContext();
    if (!context)
        return false;
    ALCdevice* const device = alcGetContextsDevice(context);
    if (!device)
        return false;
    if (alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE)
        return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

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
    deviceHold.emplace();
    if (deviceWorks())
        return true;
    deviceHold.reset();
    return false;
}

void AudioManager::playWithoutSound(const std::string& reason)
{
    if (available)
        stopAll();
    available = false;
    reportFailure("playing without sound", reason);
}

bool AudioManager::retryDevice()
{
    if (!available && (deviceHold ? deviceWorks() : openDevice())) {
        available = true;
        applyVolume();
    }
    return available;
}

void AudioManager::watchDevice()
{
    if (!available || sinceDeviceCheck.getElapsedTime().asSeconds() < kDeviceCheckSeconds)
        return;
    sinceDeviceCheck.restart();
    if (!deviceWorks())
        playWithoutSound("the audio device stopped working");
}

void AudioManager::play(SoundEffect& sound)
{
    if (available && sound.sound)
        sound.sound->play();
}

void AudioManager::play(const std::shared_ptr<sf::Music>& stream, float ownVolume)
{
    if (!available || !stream)
        return;
    music = stream;
    musicOwnVolume = ownVolume;
    musicPaused = false;
    applyMusicVolume();
    stream->play();
}

void AudioManager::pauseAll()
{
    // A pause that was never resumed (its state left meanwhile) is forgotten.
    soundTable.paused.clear();
    musicPaused = false;
    if (!available)
        return;
    for (SoundEffect* sound : soundTable.alive) {
        if (sound->sound && sound->sound->getStatus() == sf::Sound::Playing) {
            sound->sound->pause();
            soundTable.paused.insert(sound);
        }
    }
    if (const auto stream = music.lock(); stream && stream->getStatus() == sf::Music::Playing) {
        stream->pause();
        musicPaused = true;
    }
}

void AudioManager::resumeAll()
{
    if (available) {
        for (SoundEffect* sound : soundTable.paused)
            sound->sound->play();
        if (const auto stream = music.lock(); stream && musicPaused)
            stream->play();
    }
    soundTable.paused.clear();
    musicPaused = false;
}

void AudioManager::stopAll()
{
    for (SoundEffect* sound : soundTable.alive)
        sound->stop();
    soundTable.paused.clear();
    // Stopping waits for the music's streaming thread, which would otherwise
    // spin on a device that has gone.
    if (const auto stream = music.lock())
        stream->stop();
    musicPaused = false;
}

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
        if (sound->sound)
            sound->sound->setVolume(effectSourceVolume(sound->volume));
    }
}

float AudioManager::effectSourceVolume(float ownVolume) const
{
    return ownVolume * static_cast<float>(effectsVolume) / 100.f;
}

void AudioManager::applyMusicVolume() const
{
    if (const auto stream = music.lock())
        stream->setVolume(musicOwnVolume * static_cast<float>(musicVolume) / 100.f);
}

float AudioManager::getScale() const
{
    return muted ? 0.f : static_cast<float>(volume) / 100.f;
}

void AudioManager::applyVolume() const
{
    // The listener's gain multiplies every source's own, so all sounds keep
    // their proportions and a change reaches the ones already playing.
    if (available)
        sf::Listener::setGlobalVolume(getScale() * 100.f);
}

void AudioManager::forEachSound(const std::function<void(const SoundEffect&)>& visit)
{
    for (const SoundEffect* sound : soundTable.alive)
        visit(*sound);
}

void AudioManager::add(SoundEffect& sound)
{
    soundTable.alive.insert(&sound);
}

void AudioManager::remove(SoundEffect& sound)
{
    soundTable.alive.erase(&sound);
    soundTable.paused.erase(&sound);
}

}
