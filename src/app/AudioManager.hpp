#pragma once

#include "platform/Clock.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace loam {

class SoundEffect;

/// The one way sounds and music reach the audio device. Made on first use, it
/// asks SFML's device once whether it opened. Without one, or once it stops
/// working, it writes one line to standard error and from then on plays
/// nothing, and no sound object is made, so nothing touches OpenAL again.
/// Mute and the master volume apply to everything at once through the
/// listener; the music and the sound effects each have a volume of their own
/// on top, the effects keeping their own volumes in proportion.
class AudioManager {
public:
    static AudioManager& getInstance();

    /// Whether sounds and music are played.
    bool isAvailable() const { return available; }
    /// Gives the device up: writes "playing without sound: <reason>" to
    /// standard error and stops every sound and the music.
    void playWithoutSound(const std::string& reason);
    /// Asks SFML's device again after playWithoutSound; true when it works and
    /// sound is back on. Sound effects made meanwhile stay silent.
    bool retryDevice();
    /// Called every frame; at most once a second asks whether the device is
    /// still connected, and gives it up when not.
    void watchDevice();

    /// Plays the sound from its start; does nothing without a device.
    void play(SoundEffect& sound);
    /// Plays the music at its own volume (0 to 100) times the music volume,
    /// and keeps a weak handle to it, so that stopping, pausing and volume
    /// changes reach it; does nothing without a device.
    void play(const std::shared_ptr<sf::Music>& music, float ownVolume = 100.f);
    /// Pauses every sound and the music that are playing; resumeAll plays on
    /// exactly those.
    void pauseAll();
    void resumeAll();

    void setMuted(bool mute);
    bool isMuted() const { return muted; }
    /// The player's volume, 0 to 100 (clamped): scales every sound's own volume.
    void setVolume(int percent);
    int getVolume() const { return volume; }
    /// The factor every sound's own volume is heard with through the listener: 0 when muted.
    float getScale() const;
    /// The music's volume, 0 to 100 (clamped): scales the music's own volume.
    void setMusicVolume(int percent);
    int getMusicVolume() const { return musicVolume; }
    /// The sound effects' volume, 0 to 100 (clamped): scales every effect's own volume.
    void setEffectsVolume(int percent);
    int getEffectsVolume() const { return effectsVolume; }

    /// Visits every sound effect alive.
    static void forEachSound(const std::function<void(const SoundEffect&)>& visit);

private:
    friend class SoundEffect;
    /// Sound effects register themselves for their whole life; the table
    /// outlives this manager, so that a sound destroyed late finds it.
    static void add(SoundEffect& sound);
    static void remove(SoundEffect& sound);

    AudioManager();
    bool openDevice();
    void applyVolume() const;
    void applyMusicVolume() const;
    /// What a sound of this own volume is given as the volume of its source.
    float effectSourceVolume(float ownVolume) const;
    void stopAll();

    bool available = false;
    bool muted = false;
    int volume = 100;
    int musicVolume = 100;
    int effectsVolume = 100;
    float musicOwnVolume = 100.f;
    /// SFML opens its device with its first audio object and closes it with
    /// its last; this one keeps it open for the whole game.
    std::optional<sf::SoundBuffer> deviceHold;
    std::weak_ptr<sf::Music> music;
    bool musicPaused = false;
    Clock sinceDeviceCheck;
};

}
