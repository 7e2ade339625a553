#pragma once

#include <SFML/Audio/Sound.hpp>

#include <optional>

namespace loam {

/// A sound the game plays, with sf::Sound's interface as far as the game uses
/// it. It holds an sf::Sound only when made while the AudioManager has a
/// working device (without one SFML cannot make a sound without failing), and
/// every play goes through the AudioManager. Registered there for its whole
/// life, so it is neither copied nor moved.
class SoundEffect {
public:
    SoundEffect();
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    /// The buffer must outlive the sound's use of it, as with sf::Sound.
    void setBuffer(const sf::SoundBuffer& buffer);
    void resetBuffer();
    /// The sound's own volume, 0 to 100; the player's effects volume, master
    /// volume and mute apply on top.
    void setVolume(float volume);
    /// As OpenAL has it, the effects volume included, when there is a
    /// source; the own volume when there is none.
    float getVolume() const;

    /// Plays from the start, unless the AudioManager plays nothing.
    void play();
    /// Plays from the start only when the sound is not playing already: asked
    /// for in every frame of a hold, it is heard through to its end, and again
    /// from the start after that.
    void keepPlaying();
    void stop();
    sf::Sound::Status getStatus() const;
    /// How far OpenAL has played the sound; zero without a source.
    sf::Time getPlayingOffset() const;
    /// Null without a device, as when no buffer was set.
    const sf::SoundBuffer* getBuffer() const;

private:
    friend class AudioManager;

    std::optional<sf::Sound> sound;
    float volume = 100.f;
};

}
