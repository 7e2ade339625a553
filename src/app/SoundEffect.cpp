/*
 * Wraps an optional sf::Sound so that callers use a sound the same way with or without a device:
 * with none, placing it does nothing and the getters answer with remembered or neutral values. The
 * level sent to the source is the own volume scaled by the player's volumes and by the fade.
 * Playing is left to the AudioManager, which knows the object from constructor to destructor.
 */
#include "app/SoundEffect.hpp"

#include "app/AudioManager.hpp"

namespace loam {
namespace {

/// Up to this distance (pixels) a placed sound is heard at its full level; beyond it the level
/// falls slowly, to a fifth about a screen and a half away, so that nothing in a garden is lost.
constexpr float kFullLevelDistance = 96.f;
// By OpenAL's clamped inverse distance, a sound 288 away plays at 96 / (96 + 0.5 * (288 - 96)) =
// 0.5 of its level.
constexpr float kRollOff = 0.5f;

}

SoundEffect::SoundEffect()
{
    AudioManager& audio = AudioManager::getInstance();
    if (audio.isAvailable()) {
        sound.emplace();
        sound->setVolume(audio.effectSourceVolume(volume));
        sound->setMinDistance(kFullLevelDistance);
        sound->setAttenuation(kRollOff);
        centre();
    }
    AudioManager::add(*this);
}

SoundEffect::~SoundEffect()
{
    AudioManager::remove(*this);
}

void SoundEffect::setBuffer(const sf::SoundBuffer& buffer)
{
    heldBuffer.reset();
    if (sound)
        sound->setBuffer(buffer);
}

void SoundEffect::setBuffer(const std::shared_ptr<sf::SoundBuffer>& buffer)
{
    if (!buffer) {
        resetBuffer();
        return;
    }
    // The source moves to the new buffer first, as replacing the handle may destroy the old one.
    if (sound)
        sound->setBuffer(*buffer);
    heldBuffer = buffer;
}

void SoundEffect::resetBuffer()
{
    if (sound)
        sound->resetBuffer();
    heldBuffer.reset();
}

void SoundEffect::setVolume(float newVolume)
{
    volume = newVolume;
    // Scaled by the fade, so that a change of volume in mid-fade does not jump back to full level.
    if (sound)
        sound->setVolume(AudioManager::getInstance().effectSourceVolume(newVolume) * fade);
}

void SoundEffect::placeAt(sf::Vector2f world)
{
    if (!sound)
        return;
    sound->setRelativeToListener(false);
    sound->setPosition(AudioManager::inSpace(world));
}

void SoundEffect::centre()
{
    if (!sound)
        return;
    sound->setRelativeToListener(true);
    sound->setPosition(0.f, 0.f, 0.f);
}

void SoundEffect::setPitchSpread(float share)
{
    pitchSpread = share;
}

void SoundEffect::play()
{
    AudioManager::getInstance().play(*this);
}

void SoundEffect::keepPlaying()
{
    // A paused sound counts as not playing too, so it starts over.
    if (getStatus() != sf::Sound::Playing)
        play();
}

void SoundEffect::stop()
{
    if (sound)
        sound->stop();
    // Ends a fade under way; fade itself keeps the level it had reached.
    fadeStep = 0.f;
}

float SoundEffect::getVolume() const
{
    return sound ? sound->getVolume() : volume;
}

sf::Sound::Status SoundEffect::getStatus() const
{
    return sound ? sound->getStatus() : sf::Sound::Stopped;
}

sf::Time SoundEffect::getPlayingOffset() const
{
    return sound ? sound->getPlayingOffset() : sf::Time::Zero;
}

const sf::SoundBuffer* SoundEffect::getBuffer() const
{
    return sound ? sound->getBuffer() : nullptr;
}

float SoundEffect::getPitch() const
{
    return sound ? sound->getPitch() : 1.f;
}

}
