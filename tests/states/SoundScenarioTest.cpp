#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundEffect.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "scene/ObjectType.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace loam {
namespace {

// Each sound's and the music's own volume, which the player's volume scales.
const std::map<std::string, float> kOwnVolume = {
    {"BackGround", 40.f}, {"water", 100.f}, {"axe", 100.f}, {"pet", 60.f}, {"cow", 50.f}, {"Explosion", 100.f}};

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
        const auto hear = [&](const std::string& key, float sourceVolume) {
            const auto own = kOwnVolume.find(key);
            ASSERT_NE(own, kOwnVolume.end()) << "a sound playing that the game does not load: " << key;
            EXPECT_NEAR(listenerGain * sourceVolume / 100.f, own->second / 100.f * scale, 1e-4f)
                << key << (audio.isMuted() ? " muted" : " not muted");
            heard[key].insert(audio.isMuted());
        };
        AudioManager::forEachSound([&](const SoundEffect& sound) {
            if (sound.getStatus() == sf::Sound::Playing)
                hear(keyOf(sound.getBuffer()), sound.getVolume());
        });
        if (const auto music = AssetManager::getInstance().getMusic("BackGround"); music && music->getStatus() == sf::Music::Playing)
            hear("BackGround", music->getVolume());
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

    /// Listens, taps M and listens again at once: a short sound is still
    /// playing however slowly the machine draws the frames around it.
    void listenBothWays(Ear& ear)
    {
        ear.listen();
        tapM();
        ear.listen();
    }

    AudioManager& audio = AudioManager::getInstance();
};

TEST_F(SoundScenarioTest, MuteAndVolumeReachEverySoundAndTheMusicWhileTheyPlay)
{
    Ear ear(0.5f);
    enter("MenuState");
    listenBothWays(ear);
    tapM();
    EXPECT_TRUE(ear.heardBothWays("BackGround")) << "the menu's music";

    ASSERT_EQ(enter("PlayState"), "");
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
    enter("MenuState");
    check("start screen");
    enter("PlayState");
    check("play");
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    check("end screen");
}

}
}
