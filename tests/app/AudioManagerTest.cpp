#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundEffect.hpp"
#include "support/CapturedFailures.hpp"
#include "support/MixerHold.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace loam {
namespace {

/// A loaded one-second tone, and a sound effect that plays it.
struct Tone {
    explicit Tone(const test::GameDir& dir)
    {
        AssetManager::getInstance().loadSoundBuffer("tone", dir.addSound("tone.wav", 1.f));
        buffer = AssetManager::getInstance().getSoundBuffer("tone");
        if (buffer)
            sound->setBuffer(*buffer);
    }
    std::shared_ptr<sf::SoundBuffer> buffer;
    std::unique_ptr<SoundEffect> sound = std::make_unique<SoundEffect>();
};

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio.isAvailable()) << "the tests play into OpenAL's silent output";
        ASSERT_TRUE(mixer.isHolding()) << "OpenAL cannot pause its device";
    }
    void TearDown() override
    {
        audio.setMusicVolume(100);
        audio.setEffectsVolume(100);
        audio.setVolume(100);
        audio.stopMusic();
        AssetManager::getInstance().clear();
        audio.resumeAll();
        ASSERT_TRUE(audio.retryDevice());
    }

    /// Gives the device up as a missing or broken one makes the game do;
    /// returns the failure lines it reported meanwhile.
    std::string giveUpDevice()
    {
        test::CapturedFailures errors;
        audio.playWithoutSound("a test took the device away");
        return errors.text();
    }

    AudioManager& audio = AudioManager::getInstance();
    test::GameDir dir;
    /// A tone started stays playing until the manager stops or pauses it,
    /// however slowly a loaded machine gets to the next line.
    test::MixerHold mixer;
};

TEST_F(AudioManagerTest, WithoutADeviceOneLineSaysSoAndNothingPlaysAfterIt)
{
    Tone tone(dir);
    ASSERT_TRUE(tone.buffer);
    auto music = std::make_shared<sf::Music>();
    ASSERT_TRUE(music->openFromFile(dir.addSound("music.wav", 2.f)));
    audio.play(music);
    tone.sound->play();
    ASSERT_EQ(tone.sound->getStatus(), sf::Sound::Playing);

    EXPECT_EQ(giveUpDevice(), "playing without sound: a test took the device away\n");
    EXPECT_EQ(tone.sound->getStatus(), sf::Sound::Stopped) << "what played stops";
    EXPECT_EQ(music->getStatus(), sf::Music::Stopped);

    test::CapturedFailures errors;
    test::CaptureStream sfmlErrors(sf::err());
    tone.sound->play();
    audio.play(music);
    SoundEffect madeSilent;
    madeSilent.setBuffer(*tone.buffer);
    madeSilent.setVolume(60.f);
    madeSilent.play();
    EXPECT_EQ(tone.sound->getStatus(), sf::Sound::Stopped);
    EXPECT_EQ(music->getStatus(), sf::Music::Stopped);
    EXPECT_EQ(madeSilent.getStatus(), sf::Sound::Stopped);
    EXPECT_EQ(madeSilent.getBuffer(), nullptr) << "a sound made without a device holds no OpenAL source";
    EXPECT_EQ(madeSilent.getVolume(), 60.f) << "its own volume is kept all the same";
    EXPECT_EQ(errors.text() + sfmlErrors.text(), "");

    ASSERT_TRUE(audio.retryDevice());
    tone.sound->play();
    EXPECT_EQ(tone.sound->getStatus(), sf::Sound::Playing) << "a sound made with the device plays again";
}

TEST_F(AudioManagerTest, WithoutADeviceTheCacheStillChecksEverySoundFileAndReportsAsBefore)
{
    const std::string good = dir.addSound("good.wav", 0.5f);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string damaged = dir.addFile("damaged.wav", bytes.substr(0, 60));
    struct Case {
        const char* what;
        std::function<void(const std::string&, const std::string&)> load;
        const char* prefix;
    };
    AssetManager& assets = AssetManager::getInstance();
    const Case cases[] = {
        {"sound buffer", [&](auto& key, auto& path) { assets.loadSoundBuffer(key, path); }, "Fehler beim Laden des Sounds "},
        {"music", [&](auto& key, auto& path) { assets.loadMusic(key, path); }, "Fehler beim Laden der Musik "},
    };
    const std::string missing = "../Engine/Assets/missing.wav";

    giveUpDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CaptureStream out(std::cout);
        test::CaptureStream errors(sf::err());
        c.load("good", good);
        c.load("missing", missing);
        EXPECT_EQ(out.text(), std::string(c.prefix) + "missing aus der Datei " + missing + "\n");
        EXPECT_NE(errors.text(), "") << "SFML's own reason comes first, as with a device";
        EXPECT_EQ(errors.text().find("OpenAL"), std::string::npos) << errors.text();
        EXPECT_EQ(assets.getSoundBuffer("good"), nullptr);
        EXPECT_EQ(assets.getMusic("good"), nullptr);
    }
    {
        test::CaptureStream out(std::cout);
        assets.loadSoundBuffer("damaged", damaged);
        EXPECT_EQ(out.text(), "Fehler beim Laden des Sounds damaged aus der Datei " + damaged + "\n")
            << "a file that opens but does not decode to its end is turned away as a sound buffer turns it away";
    }
}

TEST_F(AudioManagerTest, PauseAllPausesWhatPlaysAndResumeAllPlaysOnExactlyThat)
{
    Tone playing(dir);
    Tone goneWhilePaused(dir);
    Tone stopped(dir);
    auto music = std::make_shared<sf::Music>();
    ASSERT_TRUE(music->openFromFile(dir.addSound("music.wav", 2.f)));
    audio.play(music);
    playing.sound->play();
    goneWhilePaused.sound->play();

    audio.update(1.f);
    const float musicVolume = music->getVolume();
    ASSERT_GT(musicVolume, 0.f);

    audio.pauseAll();
    // They fade first, over a moment, and only then hold.
    audio.update(0.2f);
    EXPECT_EQ(playing.sound->getStatus(), sf::Sound::Playing);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    EXPECT_GT(playing.sound->getVolume(), 0.f);
    EXPECT_LT(playing.sound->getVolume(), 100.f);
    EXPECT_GT(music->getVolume(), 0.f);
    EXPECT_LT(music->getVolume(), musicVolume);
    audio.update(0.3f);
    EXPECT_EQ(playing.sound->getStatus(), sf::Sound::Paused);
    EXPECT_EQ(stopped.sound->getStatus(), sf::Sound::Stopped);
    EXPECT_EQ(music->getStatus(), sf::Music::Paused);

    goneWhilePaused.sound.reset();
    audio.resumeAll();
    EXPECT_EQ(playing.sound->getStatus(), sf::Sound::Playing);
    EXPECT_EQ(stopped.sound->getStatus(), sf::Sound::Stopped);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    audio.update(1.f);
    EXPECT_FLOAT_EQ(playing.sound->getVolume(), 100.f) << "back at its level";
    EXPECT_FLOAT_EQ(music->getVolume(), musicVolume);
}

TEST_F(AudioManagerTest, MusicAndEffectsHaveVolumesOfTheirOwnThatReachWhatPlaysAndWhatComesLater)
{
    Tone loud(dir);
    loud.sound->setVolume(100.f);
    Tone quiet(dir);
    quiet.sound->setVolume(50.f);
    auto music = std::make_shared<sf::Music>();
    ASSERT_TRUE(music->openFromFile(dir.addSound("music.wav", 2.f)));
    audio.setVolume(80);
    audio.play(music, 40.f);
    audio.update(1.f);
    loud.sound->play();

    struct Case {
        int music;
        int effects;
    };
    for (const Case c : {Case {100, 100}, Case {0, 100}, Case {100, 0}, Case {30, 60}, Case {150, -5}}) {
        SCOPED_TRACE(std::to_string(c.music) + " / " + std::to_string(c.effects));
        audio.setMusicVolume(c.music);
        audio.setEffectsVolume(c.effects);
        const float musicShare = static_cast<float>(std::clamp(c.music, 0, 100)) / 100.f;
        const float effectsShare = static_cast<float>(std::clamp(c.effects, 0, 100)) / 100.f;
        EXPECT_FLOAT_EQ(music->getVolume(), 40.f * musicShare);
        EXPECT_FLOAT_EQ(loud.sound->getVolume(), 100.f * effectsShare) << "the playing sound";
        EXPECT_FLOAT_EQ(quiet.sound->getVolume(), 50.f * effectsShare) << "the effects kept their proportion";
        SoundEffect later;
        later.setBuffer(*loud.buffer);
        EXPECT_FLOAT_EQ(later.getVolume(), 100.f * effectsShare) << "a sound made afterwards";
        EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 80.f) << "the listener stays the master";
    }
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    EXPECT_EQ(loud.sound->getStatus(), sf::Sound::Playing);

    audio.setMuted(true);
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 0.f) << "mute silences music and effects alike";
    audio.setMuted(false);
}

}
}
