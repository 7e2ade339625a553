#include "app/SoundEffect.hpp"

#include "app/AudioManager.hpp"

namespace loam {

SoundEffect::SoundEffect()
{
    AudioManager& audio = AudioManager::getInstance();
    if (audio.isAvailable()) {
        sound.emplace();
        sound->setVolume(audio.effectSourceVolume(volume));
    }
    AudioManager::add(*this);
}

SoundEffect::~SoundEffect()
{
    AudioManager::remove(*this);
}

void SoundEffect::setBuffer(const sf::SoundBuffer& buffer)
{
    if (sound)
        sound->setBuffer(buffer);
}

void SoundEffect::resetBuffer()
{
    if (sound)
        sound->resetBuffer();
}

void SoundEffect::setVolume(float newVolume)
{
    volume = newVolume;
    if (sound)
        sound->setVolume(AudioManager::getInstance().effectSourceVolume(newVolume));
}

void SoundEffect::play()
{
    AudioManager::getInstance().play(*this);
}

void SoundEffect::keepPlaying()
{
    if (getStatus() != sf::Sound::Playing)
        play();
}

void SoundEffect::stop()
{
    if (sound)
        sound->stop();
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

}
