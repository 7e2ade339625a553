#pragma once

#include "platform/Clock.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/System/Vector3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace loam {

class SoundEffect;

/// The one way sounds and music reach the audio device. Made on first use, it
/// asks SFML's device once whether it opened. Without one, or once it stops
/// working, it writes one line to standard error and from then on plays
/// nothing, and no sound object is made, so nothing touches OpenAL again.
/// Mute and the master volume apply to everything at once through the
/// listener; the music and the sound effects each have a volume of their own
/// on top, the effects keeping their own volumes in proportion.
///
/// Nothing it plays stops at once: music fades out and in between screens,
/// the garden's sounds fade when a game ends or pauses. The fades move with
/// update(), which the frame loop calls once a frame. Where the device has
/// OpenAL Soft's output limiter, it is on, so that a pile of sounds at once
/// is squeezed rather than clipped.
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

    /// Moves every fade on by this many seconds.
    void update(float deltaTime);

    /// Plays the sound from its start, at its full level and a pitch within
    /// its spread; does nothing without a device.
    void play(SoundEffect& sound);
    /// Fades in the screen's music at its own volume (0 to 100) times the
    /// music volume, while every other music fades out and stops. Holds the
    /// music until it has faded out, so a screen that lets its cache go does
    /// not cut its tune; does nothing without a device.
    void play(const std::shared_ptr<sf::Music>& music, float ownVolume = 100.f);
    /// Starts a layer with the music just played, in step with it, heard or
    /// silent; fadeLayer brings it in or takes it out.
    void playAlong(const std::shared_ptr<sf::Music>& layer, float ownVolume, bool audible);
    void fadeLayer(const std::shared_ptr<sf::Music>& layer, bool audible);
    /// Fades every music out.
    void fadeOutMusic();
    /// Stops every music at once and lets it go, for a game that closes.
    void stopMusic();
    /// What the fades have left of the music's level, 0 to 1; 0 for a music not playing.
    float musicLevel(const std::shared_ptr<sf::Music>& music) const;

    /// Fades out every sound playing, apart from those that ring out, and
    /// stops it: the end of a game.
    void fadeOutEffects();
    /// Fades out every sound and the music that are playing and then pauses
    /// them; resumeAll plays on exactly those and fades them back in.
    void pauseAll();
    void resumeAll();

    /// Where placed sounds are heard from: the farmer's place in the world.
    void placeListener(sf::Vector2f world);
    /// A world point (pixels, y down the screen) in OpenAL's space: the
    /// listener faces up the screen, so a point to his right is heard on the right.
    static sf::Vector3f inSpace(sf::Vector2f world);
    /// Whether OpenAL Soft's output limiter is on.
    bool isLimiterOn() const;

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

    /// A music playing, with where its fade stands and where it goes.
    struct Stream {
        std::shared_ptr<sf::Music> music;
        float ownVolume = 100.f;
        float level = 0.f;
        float target = 1.f;
        /// Level per second.
        float speed = 1.f;
        /// Stopped and let go once silent.
        bool leaving = false;
    };

    AudioManager();
    bool openDevice();
    void turnLimiterOn();
    void applyVolume() const;
    void applyMusicVolume() const;
    void applyStreamVolume(const Stream& stream) const;
    /// What a sound of this own volume is given as the volume of its source, before its fade.
    float effectSourceVolume(float ownVolume) const;
    void fadeEffects(float deltaTime);
    void fadeMusic(float deltaTime);
    Stream* findStream(const std::shared_ptr<sf::Music>& music);
    void stopAll();

    bool available = false;
    bool muted = false;
    int volume = 100;
    int musicVolume = 100;
    int effectsVolume = 100;
    /// SFML opens its device with its first audio object and closes it with
    /// its last; this one keeps it open for the whole game.
    std::optional<sf::SoundBuffer> deviceHold;
    std::vector<Stream> streams;
    /// The music holds its breath while the game is paused.
    bool musicPausing = false;
    std::mt19937 pitchEngine {std::random_device {}()};
    Clock sinceDeviceCheck;
};

}
