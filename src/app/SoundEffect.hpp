#pragma once

#include <SFML/Audio/Sound.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <optional>

namespace loam {

/// A sound the game plays, with sf::Sound's interface as far as the game uses
/// it. It holds an sf::Sound only when made while the AudioManager has a
/// working device (without one SFML cannot make a sound without failing), and
/// every play goes through the AudioManager. Registered there for its whole
/// life, so it is neither copied nor moved.
///
/// A sound is centred (heard the same on both sides) until placeAt puts it
/// somewhere in the garden, where it is heard from the listener's place.
class SoundEffect {
public:
    SoundEffect();
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    /// The buffer must outlive the sound's use of it, as with sf::Sound.
    void setBuffer(const sf::SoundBuffer& buffer);
    /// Holds the buffer for as long as the sound has it, so that a sound still
    /// ringing when its screen lets the asset cache go plays to its end. An
    /// empty handle leaves the sound without one.
    void setBuffer(const std::shared_ptr<sf::SoundBuffer>& buffer);
    void resetBuffer();
    /// The sound's own volume, 0 to 100; the player's effects volume, master
    /// volume and mute apply on top.
    void setVolume(float volume);
    /// As OpenAL has it, the effects volume and any fade included, when there
    /// is a source; the own volume when there is none.
    float getVolume() const;

    /// Heard from this world point (pixels) relative to the listener
    /// (AudioManager::placeListener), its loudness falling gently with distance.
    void placeAt(sf::Vector2f world);
    /// Heard in the middle, wherever the listener is.
    void centre();
    /// Each play picks a pitch within this share of 1 (0.05: 0.95 to 1.05),
    /// so that a sound repeated often does not sound stamped out.
    void setPitchSpread(float share);
    /// A sound that rings out plays to its end when the garden's sounds fade at
    /// a game's end.
    void setRingsOut(bool ringsOut) { ringing = ringsOut; }
    bool ringsOut() const { return ringing; }

    /// Plays from the start at full level, unless the AudioManager plays nothing.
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
    /// The pitch OpenAL plays it at; 1 without a source.
    float getPitch() const;
    /// OpenAL's state of the sound (its place, gain, pitch and offset), for
    /// what listens to the game; none without a device.
    const sf::SoundSource* getSource() const { return sound ? &*sound : nullptr; }
    /// What its fade has left of its level, 0 to 1.
    float getFade() const { return fade; }

private:
    friend class AudioManager;

    /// What happens once a fade has brought the sound to silence.
    enum class AtSilence { Stop, Pause };

    std::optional<sf::Sound> sound;
    std::shared_ptr<sf::SoundBuffer> heldBuffer;
    float volume = 100.f;
    float pitchSpread = 0.f;
    bool ringing = false;
    float fade = 1.f;
    /// How fast the fade moves, per second: below 0 falling, above 0 rising.
    float fadeStep = 0.f;
    AtSilence atSilence = AtSilence::Stop;
};

}
