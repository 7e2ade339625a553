/*
 * Drives the garden through staged blasts, warnings and a lost game, then checks what a player
 * would hear. Two tests copy the playing sounds into Voice records and render them offline through
 * OfflineMix, which gives the peak and the energy of either ear. The other two follow volumes and
 * music levels from frame to frame instead. The fixture holds the mixer and keeps the cows
 * waiting, so a test starts from a calm garden and sets off just the sounds it wants. A voice has
 * to be copied while its sound is playing, because its gain, position and offset are read from the
 * live source.
 */
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundEffect.hpp"
#include "app/SoundLevels.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "platform/GameFolder.hpp"
#include "scene/ObjectType.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/MixerHold.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Listener.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace loam {
namespace {

/// One sound as the game asked OpenAL to play it, with the samples it plays.
struct Voice {
    // Interleaved left and right when channels is 2, so one second of stereo at 44100 holds 88200
    // entries.
    std::vector<sf::Int16> samples;
    unsigned channels = 1;
    unsigned rate = 44100;
    // OpenAL's scale, where 1 is full level, not SFML's 0 to 100.
    float gain = 1.f;
    float pitch = 1.f;
    // A relative source at the zero position sits on the listener, so these defaults describe a
    // sound heard in the middle at its plain gain.
    bool relative = true;
    sf::Vector3f position;
    // Together with attenuation this feeds OpenAL's distance rule: full level up to minDistance,
    // softer beyond it.
    float minDistance = 1.f;
    float attenuation = 1.f;
    // Where in samples playback starts. It stays 0 for music, whose samples are already cut from
    // the playing position.
    float offsetSeconds = 0.f;
};

// Copies what SFML would hand to OpenAL for this source, for effects and music alike. Samples,
// rate and offset are left to the callers, since an effect has them in a buffer and music streams
// them from a file.
void takeSourceState(const sf::SoundSource& source, Voice& voice)
{
    // SFML counts volume from 0 to 100 and OpenAL gain from 0 to 1, so a volume of 80 becomes 0.8.
    voice.gain = source.getVolume() / 100.f;
    voice.pitch = source.getPitch();
    voice.relative = source.isRelativeToListener();
    voice.position = source.getPosition();
    voice.minDistance = source.getMinDistance();
    voice.attenuation = source.getAttenuation();
}

// The effect must have both a buffer and a source, as both are dereferenced unchecked. The samples
// are copied, so the voice remains usable after the sound stops or lets its buffer go.
Voice voiceOf(const SoundEffect& effect)
{
    Voice voice;
    const sf::SoundBuffer& buffer = *effect.getBuffer();
    voice.samples.assign(buffer.getSamples(), buffer.getSamples() + buffer.getSampleCount());
    voice.channels = buffer.getChannelCount();
    voice.rate = buffer.getSampleRate();
    takeSourceState(*effect.getSource(), voice);
    // The whole buffer is taken, so the offset is needed to make the offline voice start at the
    // moment the game has reached.
    voice.offsetSeconds = effect.getPlayingOffset().asSeconds();
    return voice;
}

/// The stretch of `file` from where the music is, long enough for `seconds` of the mix.
Voice voiceOf(const sf::Music& music, const std::string& file, float seconds)
{
    Voice voice;
    sf::InputSoundFile input;
    EXPECT_TRUE(input.openFromFile(GameFolder::resolve(GameFolder::asset("Sounds/" + file)))) << file;
    // Seeking first makes the samples start at what is playing now, which is why offsetSeconds is
    // left at 0.
    input.seek(music.getPlayingOffset());
    voice.channels = input.getChannelCount();
    voice.rate = input.getSampleRate();
    // Room for all channels: 2 seconds of stereo at 44100 is 2 * 44100 * 2 = 176400 samples.
    voice.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(voice.rate * voice.channels)));
    // The read returns how many samples it really got, and the second resize drops the rest. Near
    // the end of the file the voice is therefore shorter than asked; it does not go round to the
    // start as looping music would.
    voice.samples.resize(input.read(voice.samples.data(), voice.samples.size()));
    takeSourceState(music, voice);
    return voice;
}

/// Mixes voices offline through an OpenAL Soft loopback device of our own, with the game's
/// listener, so that what is measured is OpenAL's own panning and distance rule on the gains the
/// game gave. The limiter is off: the gains alone must keep the mix in bounds.
class OfflineMix {
public:
    // What came out of the render: the largest absolute sample of either ear, and the sum of
    // squared samples for the left and the right.
    struct Stereo {
        float peak = 0.f;
        double leftEnergy = 0.0;
        double rightEnergy = 0.0;
    };

    // Loopback is an extension of OpenAL Soft, so a test asserts this before it calls render,
    // which uses the extension's functions without checking them.
    static bool available()
    {
        return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE;
    }

    // Builds a device and context of its own, recreates the voices there as sources, pulls
    // `seconds` of sound out in one call and measures it. The current OpenAL context is shared by
    // the whole process, so the game's context has to be current again before this returns.
    static Stereo render(const std::vector<Voice>& voices, float seconds)
    {
        const float listenerGain = sf::Listener::getGlobalVolume() / 100.f;
        const sf::Vector3f listener = sf::Listener::getPosition();
        // Remembered so that it can be put back at the end; otherwise the game's later OpenAL
        // calls would go to a context that has been destroyed.
        ALCcontext* const gameContext = alcGetCurrentContext();

        // Extension functions are looked up by name at run time rather than linked.
        const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        const auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ALCdevice* const device = open(nullptr);
        // Pairs of name and value, closed by 0. Float output matters here: samples above 1 come
        // out as they are, so an overloaded mix shows as a peak over 0 dBFS instead of being
        // clipped to it.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT, ALC_FREQUENCY, 44100, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        ALCcontext* const context = alcCreateContext(device, attributes);
        alcMakeContextCurrent(context);
        // A new context starts with gain 1 and the listener at the origin, so both are copied from
        // the game. The orientation stays at OpenAL's default, which faces along negative z, so a
        // larger x is heard to the right.
        alListenerf(AL_GAIN, listenerGain);
        alListener3f(AL_POSITION, listener.x, listener.y, listener.z);

        std::vector<ALuint> buffers(voices.size());
        std::vector<ALuint> sources(voices.size());
        alGenBuffers(static_cast<ALsizei>(voices.size()), buffers.data());
        alGenSources(static_cast<ALsizei>(voices.size()), sources.data());
        for (std::size_t i = 0; i < voices.size(); ++i) {
            const Voice& v = voices[i];
            // A voice with any channel count but 2 is uploaded as mono. OpenAL pans and attenuates
            // mono buffers by position; stereo ones play unplaced.
            alBufferData(buffers[i], v.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, v.samples.data(),
                static_cast<ALsizei>(v.samples.size() * sizeof(sf::Int16)), static_cast<ALsizei>(v.rate));
            const ALuint s = sources[i];
            alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers[i]));
            alSourcef(s, AL_GAIN, v.gain);
            alSourcef(s, AL_PITCH, v.pitch);
            alSourcei(s, AL_SOURCE_RELATIVE, v.relative ? AL_TRUE : AL_FALSE);
            alSource3f(s, AL_POSITION, v.position.x, v.position.y, v.position.z);
            // With OpenAL's default rule, a reference distance of 100 and a rolloff of 1 leave a
            // source at 200 with 100 / (100 + 100) = 0.5 of its gain; nearer than 100 it keeps all
            // of it.
            alSourcef(s, AL_REFERENCE_DISTANCE, v.minDistance);
            alSourcef(s, AL_ROLLOFF_FACTOR, v.attenuation);
            // Set before playing, so the source starts at this offset.
            alSourcef(s, AL_SEC_OFFSET, v.offsetSeconds);
        }
        // One call starts all the sources together. Started one by one they could drift apart, and
        // peaks that coincide in the game might not coincide here.
        alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());

        // Two floats per frame: 1 second is 44100 frames and 88200 floats.
        std::vector<float> out(static_cast<std::size_t>(seconds * 44100.f) * 2);
        // A loopback device renders when asked and not by the clock, so the result does not depend
        // on how fast the test runs. The count is in frames, hence half the number of floats.
        renderSamples(device, out.data(), static_cast<ALCsizei>(out.size() / 2));
        Stereo heard;
        for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
            // The louder ear counts, as either one going over full scale would distort.
            heard.peak = std::max({heard.peak, std::abs(out[i]), std::abs(out[i + 1])});
            heard.leftEnergy += static_cast<double>(out[i]) * out[i];
            heard.rightEnergy += static_cast<double>(out[i + 1]) * out[i + 1];
        }

        // Sources go first, because a buffer still attached to a source cannot be deleted. Both
        // deletions act on the current context, so they come before the game's is put back.
        alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        // A context should not be current when it is destroyed, and a device cannot be closed
        // while it still has one, which fixes the order of these three calls.
        alcMakeContextCurrent(gameContext);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return heard;
    }
};

// Level relative to full scale: 1 gives 0 dB, 0.5 about -6 and 0.1 gives -20. The floor of 1e-9
// turns silence into -180 instead of the logarithm of zero.
float dbfs(float amplitude)
{
    return 20.f * std::log10(std::max(amplitude, 1e-9f));
}

// The game places the listener and the bangs at the middle of an object, while getPosition alone
// leaves out the centre offset.
sf::Vector2f centreOf(const GameObject& object)
{
    return object.getPosition() + object.getCenterOffset();
}

class MixScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        ASSERT_TRUE(audio.isAvailable()) << "the tests play into OpenAL's silent output";
        ASSERT_TRUE(mixer.isHolding()) << "OpenAL cannot pause its device";
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        player = object("Player");
        ASSERT_NE(player, nullptr);
        plants = objectsOfType(ObjectType::Plant);
        // The four-bang test copies the first four plants, so fewer would run past the end of the
        // list.
        ASSERT_GE(plants.size(), 4u);
        // No cow sets off, and no plant but those a test picks loses its mind.
        for (const auto& cow : objectsOfType(ObjectType::Cow))
            cow->getComponent<CowAICmp>()->waitTime = 1e6f;
    }

    /// Sets `doomed` down at `offset` from the farmer with no sanity left and runs until the
    /// frame before their blast; false when it never came.
    bool untilJustBeforeTheBlast(const std::vector<std::shared_ptr<GameObject>>& doomed, sf::Vector2f offset,
        float sanity = 0.f)
    {
        // The needs are emptied once, and the wait below then lets the game run its own course to
        // the blast.
        for (const auto& plant : doomed) {
            PlantCmp& needs = *plant->getComponent<PlantCmp>();
            needs.sanity = sanity;
            needs.water = 0.f;
            needs.heart = 0.f;
        }
        return runUntil(
            [&] {
                // True as soon as one of the plants has its blast pending; the caller then runs a
                // single frame to hear it.
                bool pending = false;
                for (const auto& plant : doomed) {
                    // Repeated on every check and measured from where the farmer stands at that
                    // moment, so the distance holds if he moves. The position is set before the
                    // flag is looked at, so all the plants are placed even when the first is
                    // already pending.
                    plant->setPosition(player->getPosition() + offset);
                    pending = pending || plant->getComponent<PlantAICmp>()->blastPending;
                }
                return pending;
            },
            30.f);
    }

    static std::vector<const SoundEffect*> playingBangs()
    {
        std::vector<const SoundEffect*> found;
        const auto buffer = AssetManager::getInstance().getSoundBuffer(SoundKey::Explosion);
        AudioManager::forEachSound([&](const SoundEffect& sound) {
            if (sound.getStatus() == sf::Sound::Playing && sound.getBuffer() == buffer.get())
                found.push_back(&sound);
        });
        return found;
    }

    AudioManager& audio = AudioManager::getInstance();
    // A member, so the hold that SetUp asserts lasts as long as the test.
    test::MixerHold mixer;
    std::shared_ptr<GameObject> player;
    // Shared ownership keeps these plants and their components readable after the garden's state
    // has been left.
    std::vector<std::shared_ptr<GameObject>> plants;
};

// Checks the panning twice over: first the positions given to SFML, then the loudness of either
// ear after OpenAL has mixed the bang.
TEST_F(MixScenarioTest, ABangIsHeardFromItsPlantsPlaceWithTheListenerAtTheFarmer)
{
    ASSERT_TRUE(OfflineMix::available());
    struct Side {
        const char* what;
        float dx;
        bool louderLeft;
    };
    for (const Side side : {Side {"left of the farmer", -120.f, true}, Side {"right of him", 120.f, false}}) {
        SCOPED_TRACE(side.what);
        // Entered anew for the second side, so the farmer and the plant are looked up again
        // instead of using the ones SetUp found.
        enter(StateName::Play);
        player = object("Player");
        const auto plant = objectsOfType(ObjectType::Plant).front();
        ASSERT_TRUE(untilJustBeforeTheBlast({plant}, {side.dx, 0.f}));
        // The pending blast goes off in this one frame, so the bang is read right at its start.
        test::runFrames(1);
        const SoundEffect* bang = plant->getComponent<PlantAICmp>()->getExplosionSound();
        ASSERT_NE(bang, nullptr);
        ASSERT_EQ(bang->getStatus(), sf::Sound::Playing);

        const sf::Vector3f listener = sf::Listener::getPosition();
        EXPECT_EQ(listener, AudioManager::inSpace(centreOf(*player))) << "the listener stands at the farmer";
        const sf::SoundSource& source = *bang->getSource();
        EXPECT_FALSE(source.isRelativeToListener());
        EXPECT_EQ(source.getPosition(), AudioManager::inSpace(centreOf(*plant)));
        // For dx = -120 the difference is negative, so the left side is false, and !louderLeft is
        // false too; for 120 both are true.
        EXPECT_EQ(source.getPosition().x - listener.x > 0.f, !side.louderLeft);

        const OfflineMix::Stereo heard = OfflineMix::render({voiceOf(*bang)}, 1.f);
        // A ratio of energies takes a factor of 10, so 6 dB means about four times the energy. The
        // floor keeps a silent right ear from dividing by zero; a silent left ear gives minus
        // infinity, which still passes the right-hand case.
        const double leftOverRight = 10.0 * std::log10(heard.leftEnergy / std::max(heard.rightEnergy, 1e-12));
        if (side.louderLeft)
            EXPECT_GT(leftOverRight, 6.0);
        else
            EXPECT_LT(leftOverRight, -6.0);
        // 120 px off, beyond the full-level distance, it is softer but far from lost.
        EXPECT_GT(dbfs(heard.peak), -30.f);
    }
}

// Stages the loudest moment the test can gather in one frame, takes all playing sounds and both
// music tracks, and measures their sum with the limiter off.
TEST_F(MixScenarioTest, FourBangsAtOnceOverTheMusicAndEveryEffectPeakBelowMinusOneDbfs)
{
    ASSERT_TRUE(OfflineMix::available());
    const auto drums = AssetManager::getInstance().getMusic(MusicKey::GardenUrgent);
    const auto tune = AssetManager::getInstance().getMusic(MusicKey::Garden);
    ASSERT_NE(drums, nullptr);
    ASSERT_NE(tune, nullptr);
    const std::vector<std::shared_ptr<GameObject>> doomed(plants.begin(), plants.begin() + 4);
    // The four warn first, long enough for the drums to come in whole, then all blast in one frame
    // beside the farmer, within the full-level distance, as he swings the axe and waters, and a
    // cow sets off mooing next to him.
    ASSERT_TRUE(runUntil(
        [&] {
            for (const auto& plant : doomed) {
                // Written again on each check, which holds sanity at 20: low enough to warn, yet
                // kept from running down to a blast while the drums come in.
                PlantCmp& needs = *plant->getComponent<PlantCmp>();
                needs.sanity = 20.f;
                needs.water = 0.f;
                needs.heart = 0.f;
                plant->setPosition(player->getPosition() + sf::Vector2f(-40.f, 0.f));
            }
            // The fade has to land on exactly 1; otherwise the wait runs out and the assertion
            // fails.
            return audio.musicLevel(drums) == 1.f;
        },
        10.f));
    ASSERT_TRUE(untilJustBeforeTheBlast(doomed, {-40.f, 0.f}));
    const auto cow = objectsOfType(ObjectType::Cow).front();
    cow->setPosition(player->getPosition() + sf::Vector2f(-20.f, 0.f));
    // Lifts the long wait that SetUp gave this cow, so it can set off in the coming frame.
    cow->getComponent<CowAICmp>()->waitTime = 0.f;
    // Key and button go down before the single frame, so the splash and the axe start together
    // with the four bangs.
    press(sf::Keyboard::Space);
    pressButton();
    test::runFrames(1);

    for (const auto& plant : doomed)
        ASSERT_NE(plant->getComponent<PlantAICmp>()->getExplosionSound(), nullptr) << "the four blast in one frame";
    std::vector<Voice> voices;
    // Counted by buffer, since sounds that share a buffer are voices of the same effect.
    std::map<const sf::SoundBuffer*, int> playing;
    AudioManager::forEachSound([&](const SoundEffect& sound) {
        if (sound.getStatus() == sf::Sound::Playing) {
            voices.push_back(voiceOf(sound));
            ++playing[sound.getBuffer()];
        }
    });
    AssetManager& assets = AssetManager::getInstance();
    // A sound that is not playing has no entry, and the lookup then yields 0, so the failure shows
    // a count.
    EXPECT_EQ(playing[assets.getSoundBuffer(SoundKey::Explosion).get()], static_cast<int>(SoundLevel::ExplosionVoices))
        << "four bangs, and no more voices than that sound has";
    for (const char* key : {SoundKey::Water, SoundKey::Axe, SoundKey::Cow})
        EXPECT_EQ(playing[assets.getSoundBuffer(key).get()], 1) << key;
    ASSERT_EQ(tune->getStatus(), sf::Music::Playing);
    ASSERT_EQ(drums->getStatus(), sf::Music::Playing);
    // Music has no complete buffer to copy, so its samples come from the file, and the name given
    // must be that of the track. The 2 seconds match the length rendered below.
    voices.push_back(voiceOf(*tune, "garden-tune.mp3", 2.f));
    voices.push_back(voiceOf(*drums, "garden-urgent.mp3", 2.f));

    const float peak = OfflineMix::render(voices, 2.f).peak;
    RecordProperty("peakDbfs", std::to_string(dbfs(peak)));
    // -1 dBFS is an amplitude of about 0.89, which leaves a little room under full scale.
    EXPECT_LT(dbfs(peak), -1.f) << "the loudest moment peaks at " << dbfs(peak) << " dBFS";
    // The bangs on their own, louder than everything else but the pile of them.
    EXPECT_GT(dbfs(peak), -12.f);
    // The key and the button were held through the measured frame and are let go here so that they
    // do not stay down.
    release(sf::Keyboard::Space);
    releaseButton();
}

// Follows the change from the garden to the end screen: the splash and the tune must fade out, the
// bang must be left alone, and the end screen's own sounds must be playing.
TEST_F(MixScenarioTest, AtTheEndTheGardensSoundsAndMusicFadeOverFramesTheBangRingsOutAndTheStingPlays)
{
    const auto trigger = object("Trigger");
    ASSERT_NE(trigger, nullptr);
    const auto tune = AssetManager::getInstance().getMusic(MusicKey::Garden);
    ASSERT_NE(tune, nullptr);
    // The farmer holds space at the pond, so the splash plays on as the garden is lost.
    player->setPosition(trigger->getPosition() + sf::Vector2f(-4.f, 0.f));
    // Looked up while the garden is still current, because the end screen's cache no longer has
    // it. The pointer is needed later to recognise the splash.
    const auto water = AssetManager::getInstance().getSoundBuffer(SoundKey::Water);
    ASSERT_NE(water, nullptr);
    press(sf::Keyboard::Space);
    ASSERT_TRUE(untilJustBeforeTheBlast({plants.front()}, {80.f, 0.f}));
    // Thirteen others go in the frame of the bang: eleven are left, and the garden is lost.
    for (std::size_t i = 1; i <= kShippedPlants - 11; ++i)
        plants[i]->markForDelete();
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    // The plant is still held by the test's own list, so its bang can be read although the game
    // has moved on to the end screen.
    const SoundEffect* bang = plants.front()->getComponent<PlantAICmp>()->getExplosionSound();
    ASSERT_NE(bang, nullptr);
    const float bangVolume = bang->getVolume();
    const SoundEffect* splash = nullptr;
    AudioManager::forEachSound([&](const SoundEffect& sound) {
        if (sound.getStatus() == sf::Sound::Playing && sound.getBuffer() == water.get())
            splash = &sound;
    });
    // The end screen's cache has let the garden's buffers and tune go; the sounds hold their own.
    ASSERT_NE(splash, nullptr);

    // The lists start with the volume after the first frame of the end screen, and the wait below
    // adds to them.
    std::vector<float> splashVolumes {splash->getVolume()};
    std::vector<float> tuneVolumes {tune->getVolume()};
    ASSERT_GT(splashVolumes.back(), 0.f);
    ASSERT_GT(tuneVolumes.back(), 0.f);
    ASSERT_TRUE(runUntil(
        [&] {
            // Volumes are sampled just while the sound plays, so whatever it reports once stopped
            // does not count as part of the fade.
            if (splash->getStatus() == sf::Sound::Playing)
                splashVolumes.push_back(splash->getVolume());
            if (tune->getStatus() == sf::Music::Playing)
                tuneVolumes.push_back(tune->getVolume());
            return splash->getStatus() == sf::Sound::Stopped && tune->getStatus() == sf::Music::Stopped;
        },
        5.f))
        << "the splash and the garden's tune fade to nothing and stop";
    for (const auto* volumes : {&splashVolumes, &tuneVolumes}) {
        EXPECT_GE(volumes->size(), 10u) << "a fade over frames, not a cut";
        // Read from back to front the volumes must be ascending, so 80, 60, 60, 40 passes and 80,
        // 60, 70 fails.
        EXPECT_TRUE(std::is_sorted(volumes->rbegin(), volumes->rend())) << "it only falls";
    }
    // Each frame is 1/60 s: a fade of 0.3 to 0.5 s takes 18 to 30 of them, give or take one.
    EXPECT_GE(splashVolumes.size(), 17u);
    // The list also holds the reading taken before the wait, which is why the bound lies a little
    // above 30.
    EXPECT_LE(splashVolumes.size(), 32u);

    EXPECT_EQ(bang->getStatus(), sf::Sound::Playing) << "the bang that ended the garden rings out";
    // Compared with the volume at the moment of the blast, so a bang that plays on but is faded
    // with the rest would fail.
    EXPECT_FLOAT_EQ(bang->getVolume(), bangVolume);
    const SoundEffect& sting = end->getSting();
    EXPECT_EQ(sting.getStatus(), sf::Sound::Playing);
    ASSERT_NE(sting.getBuffer(), nullptr);
    EXPECT_GT(sting.getBuffer()->getDuration(), sf::seconds(1.f));
    EXPECT_LT(sting.getBuffer()->getDuration(), sf::seconds(5.f));
    EXPECT_TRUE(sting.getSource()->isRelativeToListener()) << "the screen's sting is heard in the middle";
    const auto dusk = AssetManager::getInstance().getMusic(MusicKey::Dusk);
    ASSERT_NE(dusk, nullptr);
    EXPECT_EQ(dusk->getStatus(), sf::Music::Playing) << "the end screen is never silent";
    EXPECT_TRUE(dusk->getLoop());
    EXPECT_FLOAT_EQ(audio.musicLevel(dusk), 1.f);
    release(sf::Keyboard::Space);
}

// Checks that the tune and its drums run side by side the whole time, and that a warning plant
// moves the level of the drums, not their start and stop.
TEST_F(MixScenarioTest, TheGardenPlaysALongTuneOfItsOwnWhoseDrumsComeInWhilePlantsWarnAndGoWhenCalm)
{
    const auto tune = AssetManager::getInstance().getMusic(MusicKey::Garden);
    const auto drums = AssetManager::getInstance().getMusic(MusicKey::GardenUrgent);
    ASSERT_NE(tune, nullptr);
    ASSERT_NE(drums, nullptr);
    EXPECT_EQ(AssetManager::getInstance().getMusic(MusicKey::Background), nullptr) << "not the start screen's tune";
    EXPECT_EQ(tune->getStatus(), sf::Music::Playing);
    EXPECT_TRUE(tune->getLoop());
    EXPECT_GE(tune->getDuration(), sf::seconds(120.f)) << "two minutes before it comes round";
    // The drums loop a whole number of times in the tune's length, so they stay on its beat.
    const sf::Int64 tuneLength = tune->getDuration().asMicroseconds();
    const sf::Int64 drumsLength = drums->getDuration().asMicroseconds();
    ASSERT_GT(drumsLength, 0);
    // A tune of 128 s with drums of 16 s gives 8 loops; drums of 16.1 s would give about 7.95 and
    // slip further off the beat on each round.
    const double loops = static_cast<double>(tuneLength) / static_cast<double>(drumsLength);
    EXPECT_NEAR(loops, std::round(loops), 0.001);

    // One second at 60 frames a second, time for the levels to settle.
    test::runFrames(60);
    EXPECT_FLOAT_EQ(audio.musicLevel(tune), 1.f);
    EXPECT_EQ(drums->getStatus(), sf::Music::Playing) << "silent, in step";
    EXPECT_FLOAT_EQ(audio.musicLevel(drums), 0.f) << "a calm garden";

    PlantCmp& needs = *plants.front()->getComponent<PlantCmp>();
    const auto warn = [&] {
        needs.sanity = 30.f;
        needs.water = 0.f;
        needs.heart = 0.f;
    };
    std::vector<float> levels;
    ASSERT_TRUE(runUntil(
        [&] {
            // Renewed on each check, so the game's own changes to the needs cannot end the warning
            // before the drums are in whole.
            warn();
            levels.push_back(audio.musicLevel(drums));
            return levels.back() == 1.f;
        },
        10.f));
    // A cut would reach full level within a check or two; a fade leaves a longer row of readings.
    EXPECT_GE(levels.size(), 30u) << "the drums fade in";

    levels.clear();
    ASSERT_TRUE(runUntil(
        [&] {
            // Filled again on each check, so the plant stays calm until the drums are silent.
            needs.sanity = 100.f;
            needs.water = 100.f;
            needs.heart = 100.f;
            levels.push_back(audio.musicLevel(drums));
            return levels.back() == 0.f;
        },
        10.f));
    EXPECT_GE(levels.size(), 30u) << "and out again";
    // Silent but not stopped, so they are still in step when the next warning brings them in.
    EXPECT_EQ(drums->getStatus(), sf::Music::Playing);
}

}
}
