#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundEffect.hpp"
#include "app/SoundLevels.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "scene/ObjectType.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/MixerHold.hpp"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace loam {
namespace {

// Each sound's and the music's own volume, which the player's volume scales.
const std::map<std::string, float> kOwnVolume = {{MusicKey::Background, SoundLevel::MenuMusic},
    {MusicKey::Garden, SoundLevel::GardenMusic}, {MusicKey::GardenUrgent, SoundLevel::GardenUrgent},
    {SoundKey::Water, SoundLevel::Water}, {SoundKey::Axe, SoundLevel::Axe}, {SoundKey::Pet, SoundLevel::Pet},
    {SoundKey::Cow, SoundLevel::Cow}, {SoundKey::Explosion, SoundLevel::Explosion}};
const char* const kMusicKeys[] = {MusicKey::Background, MusicKey::Garden, MusicKey::GardenUrgent};

/// Waits in real time for what only OpenAL's mixer brings about.
template <typename Condition>
bool waitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

const SoundEffect* soundOf(const std::string& key)
{
    const SoundEffect* found = nullptr;
    const auto buffer = AssetManager::getInstance().getSoundBuffer(key);
    AudioManager::forEachSound([&](const SoundEffect& sound) {
        if (buffer && sound.getBuffer() == buffer.get())
            found = &sound;
    });
    return found;
}

/// Listens to the game through OpenAL's own gains: what a source is heard
/// with is the listener's gain times the source's.
class Ear {
public:
    explicit Ear(float volumeScale)
        : volumeScale(volumeScale)
    {
    }

    void listen()
    {
        const AudioManager& audio = AudioManager::getInstance();
        ALfloat listenerGain = -1.f;
        alGetListenerf(AL_GAIN, &listenerGain);
        const float scale = audio.isMuted() ? 0.f : volumeScale;
        // What a fade has left of a sound's level is the fade's, not the volumes'.
        const auto hear = [&](const std::string& key, float sourceVolume, float fade) {
            const auto own = kOwnVolume.find(key);
            ASSERT_NE(own, kOwnVolume.end()) << "a sound playing that the game does not load: " << key;
            EXPECT_NEAR(listenerGain * sourceVolume / 100.f, own->second / 100.f * fade * scale, 1e-4f)
                << key << (audio.isMuted() ? " muted" : " not muted");
            heard[key].insert(audio.isMuted());
        };
        AudioManager::forEachSound([&](const SoundEffect& sound) {
            if (sound.getStatus() == sf::Sound::Playing)
                hear(keyOf(sound.getBuffer()), sound.getVolume(), sound.getFade());
        });
        for (const char* key : kMusicKeys) {
            const auto music = AssetManager::getInstance().getMusic(key);
            if (music && music->getStatus() == sf::Music::Playing)
                hear(key, music->getVolume(), audio.musicLevel(music));
        }
    }

    /// Whether `key` was heard both muted and not.
    bool heardBothWays(const std::string& key) const
    {
        const auto found = heard.find(key);
        return found != heard.end() && found->second.size() == 2;
    }
    bool heardAllBothWays() const
    {
        for (const auto& [key, volume] : kOwnVolume) {
            if (!heardBothWays(key))
                return false;
        }
        return true;
    }

private:
    static std::string keyOf(const sf::SoundBuffer* buffer)
    {
        for (const auto& [key, volume] : kOwnVolume) {
            if (buffer && AssetManager::getInstance().getSoundBuffer(key).get() == buffer)
                return key;
        }
        return "(unknown buffer)";
    }

    float volumeScale;
    std::map<std::string, std::set<bool>> heard;
};

class SoundScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        ASSERT_TRUE(audio.isAvailable()) << "the tests play into OpenAL's silent output";
        ASSERT_TRUE(mixer.isHolding()) << "OpenAL cannot pause its device";
        audio.setMuted(false);
        audio.setVolume(50);
    }
    void TearDown() override
    {
        PlayScenarioFixture::TearDown();
        audio.setMuted(false);
        audio.setVolume(100);
    }

    void tapM()
    {
        press(sf::Keyboard::M);
        release(sf::Keyboard::M);
    }

    void listenBothWays(Ear& ear)
    {
        ear.listen();
        tapM();
        ear.listen();
    }

    AudioManager& audio = AudioManager::getInstance();
    /// Every sound the game starts stays where the game left it until a test
    /// lets the mixer run: a slow machine's frames cannot outlast a short sound.
    test::MixerHold mixer;
};

TEST_F(SoundScenarioTest, MuteAndVolumeReachEverySoundAndTheMusicWhileTheyPlay)
{
    Ear ear(0.5f);
    enter(StateName::Menu);
    listenBothWays(ear);
    tapM();
    EXPECT_TRUE(ear.heardBothWays(MusicKey::Background)) << "the menu's music";

    ASSERT_EQ(enter(StateName::Play), "");
    const auto player = object("Player");
    const auto plants = objectsOfType(ObjectType::Plant);
    ASSERT_NE(player, nullptr);
    ASSERT_GE(plants.size(), 2u);
    // One plant beside the farmer to pet, one far off that has lost its mind,
    // and every cow setting off at once.
    plants[0]->setPosition(player->getPosition() + sf::Vector2f(4.f, 0.f));
    PlantCmp& doomed = *plants.back()->getComponent<PlantCmp>();
    doomed.sanity = 0.f;
    doomed.water = 0.f;
    doomed.heart = 0.f;
    for (const auto& cow : objectsOfType(ObjectType::Cow))
        cow->getComponent<CowAICmp>()->waitTime = 0.f;

    press(sf::Keyboard::Space);
    test::runFrames(1);
    listenBothWays(ear);
    release(sf::Keyboard::Space);
    pressButton();
    test::runFrames(1);
    listenBothWays(ear);
    releaseButton();
    press(sf::Keyboard::E);
    // Muting flips after every frame, and each frame's sounds are heard both ways.
    const bool allHeard = runUntil(
        [&] {
            listenBothWays(ear);
            return ear.heardAllBothWays();
        },
        20.f);
    release(sf::Keyboard::E);
    for (const auto& [key, volume] : kOwnVolume)
        EXPECT_TRUE(ear.heardBothWays(key)) << key << " was not heard both muted and not";
    EXPECT_TRUE(allHeard);
}

struct HoldCase {
    const char* what;
    sf::Keyboard::Key key;
    const char* sound;
    bool atThePond;
};

// Space at the pond refills the can in every frame of the hold, E pets the
// plants beside the farmer in every frame of it.
const HoldCase kHoldCases[] = {
    {"space held at the pond", sf::Keyboard::Space, SoundKey::Water, true},
    {"E held among plants", sf::Keyboard::E, SoundKey::Pet, false},
};

TEST_F(SoundScenarioTest, AHeldKeyPlaysItsSoundThroughAndAgainAndANewPressStartsItAfresh)
{
    for (const HoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.what);
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        const auto player = object("Player");
        const auto trigger = object("Trigger");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(trigger, nullptr);
        const auto can = player->getComponent<WaterNotiCmp>();
        ASSERT_NE(can, nullptr);
        for (const auto& cow : objectsOfType(ObjectType::Cow))
            cow->getComponent<CowAICmp>()->waitTime = 1e6f;
        // The farmer's box sits 10 px right of and below his position.
        if (c.atThePond)
            player->setPosition(trigger->getPosition() + sf::Vector2f(-4.f, 0.f));
        const auto plants = objectsOfType(ObjectType::Plant);
        ASSERT_GE(plants.size(), 2u);
        // Plants wander once they have stood three seconds, so they are put back before every stretch.
        const auto besideTheFarmer = [&] {
            if (c.atThePond)
                return;
            plants[0]->setPosition(player->getPosition() + sf::Vector2f(4.f, 0.f));
            plants[1]->setPosition(player->getPosition() + sf::Vector2f(0.f, 6.f));
        };
        const SoundEffect* const sound = soundOf(c.sound);
        ASSERT_NE(sound, nullptr);
        const sf::Time length = sound->getBuffer()->getDuration();
        const auto playing = [&] { return sound->getStatus() == sf::Sound::Playing; };

        besideTheFarmer();
        press(c.key);
        test::runFrames(1);
        ASSERT_TRUE(playing()) << "the press starts the sound";
        EXPECT_EQ(sound->getPlayingOffset(), sf::Time::Zero);

        // Between stretches of the hold the mixer plays on: every stretch finds
        // the sound where the mixer left it, until it has ended; then the hold
        // starts it again from its start.
        int holdFrames = 0;
        int stretchesMidway = 0;
        sf::Time previous = sf::Time::Zero;
        for (bool ended = false; !ended;) {
            ASSERT_LT(holdFrames, 6000) << "the sound never ended";
            mixer.run();
            ASSERT_TRUE(waitFor([&] { return !playing() || sound->getPlayingOffset() >= previous + length / 8.f; }))
                << "OpenAL's mixer did not play on";
            mixer.hold();
            ended = !playing();
            const sf::Time reached = sound->getPlayingOffset();
            besideTheFarmer();
            test::runFrames(10);
            holdFrames += 10;
            ASSERT_TRUE(playing()) << "after " << holdFrames << " frames of the hold";
            if (ended) {
                EXPECT_EQ(sound->getPlayingOffset(), sf::Time::Zero) << "the hold starts the ended sound again";
            } else {
                ASSERT_EQ(sound->getPlayingOffset(), reached)
                    << "a frame of the hold started the sound again at " << reached.asSeconds() << " s of "
                    << length.asSeconds() << " s";
                ++stretchesMidway;
            }
            previous = reached;
        }
        EXPECT_GE(stretchesMidway, 2) << "the hold found the sound midway";
        for (; holdFrames < 120; ++holdFrames) {
            besideTheFarmer();
            test::runFrames(1);
        }
        EXPECT_TRUE(playing()) << "through two seconds of the hold";
        EXPECT_EQ(sound->getPlayingOffset(), sf::Time::Zero) << "nothing but the mixer moves it on";

        mixer.run();
        ASSERT_TRUE(waitFor([&] { return !playing() || sound->getPlayingOffset() >= length / 4.f; }));
        mixer.hold();
        ASSERT_TRUE(playing());
        const sf::Time beforeRelease = sound->getPlayingOffset();
        release(c.key);
        test::runFrames(1);
        EXPECT_TRUE(playing()) << "letting go does not cut the sound short";
        EXPECT_EQ(sound->getPlayingOffset(), beforeRelease);
        // With the can empty only the pond's own rule can start the splash.
        can->setCharges(0);
        besideTheFarmer();
        press(c.key);
        test::runFrames(1);
        EXPECT_TRUE(playing());
        EXPECT_EQ(sound->getPlayingOffset(), sf::Time::Zero) << "a new press starts the sound afresh";
        release(c.key);
        test::runFrames(1);
    }
}

TEST_F(SoundScenarioTest, MTogglesOncePerPressInEveryStateAndTheListenerFollows)
{
    const auto listenerGain = [] {
        ALfloat gain = -1.f;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    };
    const auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        press(sf::Keyboard::M);
        press(sf::Keyboard::M);
        EXPECT_TRUE(audio.isMuted()) << "a held M repeats its press; that is not a second toggle";
        EXPECT_FLOAT_EQ(listenerGain(), 0.f);
        release(sf::Keyboard::M);
        tapM();
        EXPECT_FALSE(audio.isMuted());
        EXPECT_FLOAT_EQ(listenerGain(), 0.5f);
    };
    enter(StateName::Menu);
    check("start screen");
    enter(StateName::Play);
    check("play");
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    check("end screen");
}

}
}
