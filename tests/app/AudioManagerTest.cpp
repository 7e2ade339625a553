/*
 * Plays real sounds and music into OpenAL through the one shared AudioManager and checks what it
 * does to them: volumes, pausing, fades, a pool of voices and the loss of the device. Fades move
 * by the seconds a test hands to update(), so no test has to wait for them. Statuses can be
 * compared exactly because MixerHold keeps a started tone from running out. The manager and the
 * asset cache outlive each test, so TearDown puts volumes, music, cache, pause and device back.
 */
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundEffect.hpp"
#include "app/VoicePool.hpp"
#include "support/CapturedFailures.hpp"
#include "support/MixerHold.hpp"
#include "support/TestSupport.hpp"

#include <AL/alc.h>
#include <AL/alext.h>
#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace loam {
namespace {

/// A loaded one-second tone, and a sound effect that plays it.
struct Tone {
    // Every Tone loads under the same key "tone"; each keeps its own pointer to the buffer it was
    // given, so several can live in one test.
    explicit Tone(const test::GameDir& dir)
    {
        AssetManager::getInstance().loadSoundBuffer("tone", dir.addSound("tone.wav", 1.f));
        buffer = AssetManager::getInstance().getSoundBuffer("tone");
        // A failed load leaves `buffer` null, and the sound then simply has none; a test that
        // depends on the tone asserts on `buffer` first.
        if (buffer)
            sound->setBuffer(*buffer);
    }
    // Declared before `sound` and so destroyed after it: the sound never outlives the samples it
    // plays.
    std::shared_ptr<sf::SoundBuffer> buffer;
    std::unique_ptr<SoundEffect> sound = std::make_unique<SoundEffect>();
};

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fatal checks on purpose: googletest skips the test's body when SetUp fails fatally, but
        // still runs TearDown.
        ASSERT_TRUE(audio.isAvailable()) << "the tests play into OpenAL's silent output";
        ASSERT_TRUE(mixer.isHolding()) << "OpenAL cannot pause its device";
    }
    void TearDown() override
    {
        // The full levels the other tests count on, whatever the last test set.
        audio.setMusicVolume(100);
        audio.setEffectsVolume(100);
        audio.setVolume(100);
        audio.stopMusic();
        AssetManager::getInstance().clear();
        // Lifts a pause that a test left behind when it failed between pauseAll() and resumeAll().
        audio.resumeAll();
        // This runs after every test, so retryDevice() must answer true as well where the device
        // was never given up.
        ASSERT_TRUE(audio.retryDevice());
    }

    /// Gives the device up as a missing or broken one makes the game do;
    /// returns the failure lines it reported meanwhile.
    std::string giveUpDevice()
    {
        // Starts before the call, because the line is written while the device is being given up.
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
    // Both the tone and the music are started with the device present, so the test covers what was
    // already playing as well as what is played afterwards.
    Tone tone(dir);
    ASSERT_TRUE(tone.buffer);
    auto music = std::make_shared<sf::Music>();
    ASSERT_TRUE(music->openFromFile(dir.addSound("music.wav", 2.f)));
    audio.play(music);
    tone.sound->play();
    // Without this check a sound that never started would also pass as "stopped" below.
    ASSERT_EQ(tone.sound->getStatus(), sf::Sound::Playing);

    EXPECT_EQ(giveUpDevice(), "playing without sound: a test took the device away\n");
    EXPECT_EQ(tone.sound->getStatus(), sf::Sound::Stopped) << "what played stops";
    EXPECT_EQ(music->getStatus(), sf::Music::Stopped);

    // These captures begin after giveUpDevice() has taken its own line away, so the empty text
    // expected below speaks only of the calls made from here on.
    test::CapturedFailures errors;
    test::CaptureStream sfmlErrors(sf::err());
    tone.sound->play();
    audio.play(music);
    // Made while there is no device: setting its buffer and volume and playing it must all do
    // nothing audible and report nothing.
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

    // The tone's sound got its buffer before the loss and is not given it again, so it must have
    // kept what it needs to play.
    ASSERT_TRUE(audio.retryDevice());
    tone.sound->play();
    EXPECT_EQ(tone.sound->getStatus(), sf::Sound::Playing) << "a sound made with the device plays again";
}

TEST_F(AudioManagerTest, WithoutADeviceTheCacheStillChecksEverySoundFileAndReportsAsBefore)
{
    const std::string good = dir.addSound("good.wav", 0.5f);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first 60 bytes keep the start of the good file, so it opens, but cut off nearly all of
    // its half second of samples.
    const std::string damaged = dir.addFile("damaged.wav", bytes.substr(0, 60));
    // One row for each kind of asset; `load` takes the key and then the path, so the same checks
    // run over both loaders.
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

    // The returned text is dropped here; the call still keeps the device's line out of the test's
    // output.
    giveUpDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CaptureStream out(std::cout);
        test::CaptureStream errors(sf::err());
        // The good file goes first and must print nothing: the exact comparison below allows only
        // the missing file's line.
        c.load("good", good);
        c.load("missing", missing);
        EXPECT_EQ(out.text(), std::string(c.prefix) + "missing aus der Datei " + missing + "\n");
        EXPECT_NE(errors.text(), "") << "SFML's own reason comes first, as with a device";
        EXPECT_EQ(errors.text().find("OpenAL"), std::string::npos) << errors.text();
        // Even the good file is checked but not kept, so asking for it gives null, whichever of
        // the two kinds this round loaded.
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
    // Never played, so it shows that resumeAll() does not start a sound that was silent before the
    // pause.
    Tone stopped(dir);
    auto music = std::make_shared<sf::Music>();
    ASSERT_TRUE(music->openFromFile(dir.addSound("music.wav", 2.f)));
    audio.play(music);
    playing.sound->play();
    goneWhilePaused.sound->play();

    // Lets the music's fade-in finish, so that `musicVolume` is its full level and not a point on
    // the way up.
    audio.update(1.f);
    const float musicVolume = music->getVolume();
    ASSERT_GT(musicVolume, 0.f);

    audio.pauseAll();
    // They fade first, over a moment, and only then hold.
    audio.update(0.2f);
    // At 0.2 seconds both still play, at a volume strictly between silence and their level; the
    // next update brings the total to 0.5 seconds, and by then both hold.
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

    // Destroyed between pause and resume: resumeAll() must not reach for a sound that is gone.
    goneWhilePaused.sound.reset();
    audio.resumeAll();
    // Playing again at once, before any update; only the volume needs the following second to
    // climb back.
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
    // The master volume belongs to the listener and is not multiplied into the single volumes: the
    // music is expected at 40 with full music volume, not at 32.
    audio.setVolume(80);
    audio.play(music, 40.f);
    audio.update(1.f);
    loud.sound->play();

    struct Case {
        int music;
        int effects;
    };
    // With {30, 60} the music is at 40 * 0.3 = 12, the loud sound at 60 and the quiet one at 30.
    // {150, -5} is out of range at both ends and counts as {100, 0}.
    for (const Case c : {Case {100, 100}, Case {0, 100}, Case {100, 0}, Case {30, 60}, Case {150, -5}}) {
        SCOPED_TRACE(std::to_string(c.music) + " / " + std::to_string(c.effects));
        audio.setMusicVolume(c.music);
        audio.setEffectsVolume(c.effects);
        const float musicShare = static_cast<float>(std::clamp(c.music, 0, 100)) / 100.f;
        const float effectsShare = static_cast<float>(std::clamp(c.effects, 0, 100)) / 100.f;
        EXPECT_FLOAT_EQ(music->getVolume(), 40.f * musicShare);
        EXPECT_FLOAT_EQ(loud.sound->getVolume(), 100.f * effectsShare) << "the playing sound";
        EXPECT_FLOAT_EQ(quiet.sound->getVolume(), 50.f * effectsShare) << "the effects kept their proportion";
        // Never given a volume of its own, so it starts from 100 and must already carry the
        // effects' share.
        SoundEffect later;
        later.setBuffer(*loud.buffer);
        EXPECT_FLOAT_EQ(later.getVolume(), 100.f * effectsShare) << "a sound made afterwards";
        EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 80.f) << "the listener stays the master";
    }
    // Two of the cases above went through volume 0 for one side or the other; that silences but
    // must not stop anything.
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    EXPECT_EQ(loud.sound->getStatus(), sf::Sound::Playing);

    audio.setMuted(true);
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 0.f) << "mute silences music and effects alike";
    // TearDown has no call for the mute, so the test lifts it itself.
    audio.setMuted(false);
}

TEST_F(AudioManagerTest, ASoundWithASpreadPlaysAtPitchesWithinItAndOneWithoutAtItsOwn)
{
    Tone varied(dir);
    // A spread of 0.05 allows pitches from 0.95 to 1.05; the checks below add a millionth for
    // float rounding.
    varied.sound->setPitchSpread(0.05f);
    Tone plain(dir);
    std::set<float> pitches;
    for (int play = 0; play < 40; ++play) {
        varied.sound->play();
        plain.sound->play();
        const float pitch = varied.sound->getPitch();
        EXPECT_GE(pitch, 0.95f - 1e-6f);
        EXPECT_LE(pitch, 1.05f + 1e-6f);
        pitches.insert(pitch);
        EXPECT_FLOAT_EQ(plain.sound->getPitch(), 1.f);
    }
    // Ten different pitches out of forty plays leaves ample room for chance repeats, yet fails if
    // the pitch is chosen once and kept.
    EXPECT_GE(pitches.size(), 10u) << "forty plays of a varied sound are not all alike";
}

TEST_F(AudioManagerTest, TheDeviceHasItsOutputLimiterOnWhereOpenALSoftOffersIt)
{
    ALCdevice* const device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(device, nullptr);
    // The limiter's query is defined only by this extension, so without it the test is skipped
    // rather than failed.
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") != ALC_TRUE)
        GTEST_SKIP() << "this OpenAL has no output limiter";
    // Starts as false, so a query that writes nothing fails the test.
    ALCint on = ALC_FALSE;
    alcGetIntegerv(device, ALC_OUTPUT_LIMITER_SOFT, 1, &on);
    EXPECT_EQ(on, ALC_TRUE);
    EXPECT_TRUE(audio.isLimiterOn());
}

TEST_F(AudioManagerTest, APoolPlaysNoMoreOfItsSoundAtOnceThanItHasVoicesAndReusesASilentOne)
{
    Tone tone(dir);
    VoicePool pool(2);
    // Holds addresses, so five takes that hand out the same two voices count as two. From the
    // third take on, a voice that is still playing has to be given up.
    std::set<SoundEffect*> taken;
    for (int bang = 0; bang < 5; ++bang) {
        SoundEffect& voice = pool.take();
        voice.setBuffer(tone.buffer);
        voice.play();
        taken.insert(&voice);
    }
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(pool.size(), 2u);
    int playing = 0;
    AudioManager::forEachSound([&](const SoundEffect& sound) {
        // Matching on the buffer keeps sounds of other origin out of the count; the tone's own
        // sound has that buffer too but was never played.
        if (sound.getStatus() == sf::Sound::Playing && sound.getBuffer() == tone.buffer.get())
            ++playing;
    });
    EXPECT_EQ(playing, 2);

    for (SoundEffect* voice : taken)
        voice->stop();
    EXPECT_EQ(taken.count(&pool.take()), 1u) << "a silent voice is used again";
    EXPECT_EQ(pool.size(), 2u);
}

TEST_F(AudioManagerTest, MusicFadesInWhileTheOneBeforeFadesOutAndStopsAndALayerFollowsItsOwnFade)
{
    auto first = std::make_shared<sf::Music>();
    auto second = std::make_shared<sf::Music>();
    auto layer = std::make_shared<sf::Music>();
    for (const auto& music : {first, second, layer})
        ASSERT_TRUE(music->openFromFile(dir.addSound("music.wav", 2.f)));
    audio.play(first, 50.f);
    audio.update(1.f);
    ASSERT_FLOAT_EQ(first->getVolume(), 50.f);

    audio.play(second, 40.f);
    // With false the layer runs from the start but at volume 0, until fadeLayer() raises it.
    audio.playAlong(layer, 30.f, false);
    std::vector<float> rising;
    std::vector<float> falling;
    // The limit of 120 frames, two seconds, ends the loop even if the first music never stops.
    for (int frame = 0; frame < 120 && first->getStatus() == sf::Music::Playing; ++frame) {
        audio.update(1.f / 60.f);
        rising.push_back(second->getVolume());
        falling.push_back(first->getVolume());
    }
    EXPECT_EQ(first->getStatus(), sf::Music::Stopped);
    EXPECT_GE(rising.size(), 25u) << "about half a second at 60 frames a second";
    EXPECT_LE(rising.size(), 35u);
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
    // Read from back to front the volumes must rise, which means they never rose while fading out.
    EXPECT_TRUE(std::is_sorted(falling.rbegin(), falling.rend()));
    EXPECT_FLOAT_EQ(second->getVolume(), 40.f);
    EXPECT_EQ(layer->getStatus(), sf::Music::Playing);
    EXPECT_FLOAT_EQ(layer->getVolume(), 0.f);

    audio.fadeLayer(layer, true);
    // Half a second leaves the layer part of the way up; the two seconds after it are enough to
    // reach 30.
    audio.update(0.5f);
    EXPECT_GT(layer->getVolume(), 0.f);
    EXPECT_LT(layer->getVolume(), 30.f);
    audio.update(2.f);
    EXPECT_FLOAT_EQ(layer->getVolume(), 30.f);
    EXPECT_FLOAT_EQ(second->getVolume(), 40.f) << "the layer moves alone";
}

}
}
