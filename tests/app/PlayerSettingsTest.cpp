/*
 * Checks how player settings travel from settings.json and the command line to the sound, the
 * window's follower and the input, and which of them travel back into the file. A test loads the
 * file through the PlayerSettings singleton, lays overrides over it, then makes changes, and
 * compares the AudioManager, the follower's calls and the saved JSON. That order matters, because
 * the overrides cover what the file set and a later change may end them. The singletons outlive
 * each test, so the fixture resets them before and after.
 */
#include "app/ActionNames.hpp"
#include "app/AudioManager.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "game/Game.hpp"
#include "support/CapturedFailures.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <vector>

namespace loam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A settings folder of its own for each test, and the player settings back
/// at their defaults around it.
class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        std::string pattern = (fs::temp_directory_path() / "peaflare-player-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern is not const and the
        // folder is read from it only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "settings.json";
    }
    void TearDown() override
    {
        test::resetGame();
        // The audio manager is one object for the whole run, so a mute or volume left by one test
        // would be heard by the next.
        AudioManager::getInstance().setMuted(false);
        AudioManager::getInstance().setVolume(100);
        AudioManager::getInstance().setMusicVolume(100);
        AudioManager::getInstance().setEffectsVolume(100);
        // With an error code the removal does not throw out of TearDown when something cannot be
        // deleted.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a following load reads it.
    void writeSettings(const json& root) const { std::ofstream(file) << root.dump(); }
    json saved() const
    {
        std::ifstream in(file);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Exceptions are off, so a missing or broken file gives a discarded value here instead of
        // a parse error.
        return json::parse(bytes.str(), nullptr, false);
    }

    static void tapM()
    {
        // Press and release carry the same key data, so only the type changes between them. The
        // tap takes the path of a real key event, which is why a test binds the actions before it.
        sf::Event event;
        event.key = {sf::Keyboard::M, false, false, false, false};
        event.type = sf::Event::KeyPressed;
        Game::handleEvent(event);
        event.type = sf::Event::KeyReleased;
        Game::handleEvent(event);
    }

    PlayerSettings& settings = PlayerSettings::getInstance();
    AudioManager& audio = AudioManager::getInstance();
    fs::path folder;
    fs::path file;
};

TEST_F(PlayerSettingsTest, TheCommandLineHoldsForTheRunAndIsNeverWritten)
{
    writeSettings({{"muted", false}, {"fullscreen", true}, {"musicVolume", 70}, {"sparkles", 3}});
    settings.load(SettingsFile(folder));
    std::vector<bool> followed;
    // Set after load and before the overrides, so the single false expected below can only come
    // from setOverrides, whose value covers the true in the file.
    settings.setFollower([&](const Settings& s) { followed.push_back(s.fullscreen); });
    SettingsOverrides overrides;
    overrides.muted = true;
    overrides.fullscreen = false;
    overrides.volume = 30;
    settings.setOverrides(overrides);

    // In effect where the player hears and sees them, over the file's.
    EXPECT_TRUE(audio.isMuted());
    EXPECT_EQ(followed, std::vector<bool> {false}) << "--window did not reach the window";
    EXPECT_EQ(audio.getVolume(), 30);
    EXPECT_EQ(audio.getMusicVolume(), 70);

    // The music volume has no override, so 40 goes both to the sound and to the file. The save
    // must write the file's own muted and fullscreen, not the values in effect.
    settings.change([](Settings& s) { s.musicVolume = 40; });
    const json written = saved();
    EXPECT_EQ(written["musicVolume"], 40);
    EXPECT_EQ(written["muted"], false) << "--mute went into the file";
    EXPECT_EQ(written["fullscreen"], true) << "--window went into the file";
    // No code here sets this key through Settings, so finding it again shows that a save keeps the
    // file's other entries.
    EXPECT_EQ(written["sparkles"], 3);
    EXPECT_FALSE(written.contains("volume")) << "--volume went into the file";
    EXPECT_TRUE(audio.isMuted()) << "a change of another setting ended --mute";
    EXPECT_EQ(followed.back(), false) << "a change of another setting ended --window";
    EXPECT_EQ(audio.getVolume(), 30) << "a change of another setting ended --volume";
    EXPECT_EQ(audio.getMusicVolume(), 40);
}

TEST_F(PlayerSettingsTest, MAfterMuteBringsTheSoundBackAndTheNextMIsWrittenAsAnyChange)
{
    settings.load(SettingsFile(folder));
    SettingsOverrides overrides;
    overrides.muted = true;
    settings.setOverrides(overrides);
    Game::bindActions();
    ASSERT_TRUE(audio.isMuted());

    // The override mutes while the stored setting is already unmuted. This tap ends the override,
    // and the stored value stays as it was, so no file appears.
    tapM();
    EXPECT_FALSE(audio.isMuted()) << "M did not bring the sound back";
    EXPECT_FALSE(fs::exists(file)) << "the file already held the sound on: there was nothing to write";

    // Now the stored value itself goes from false to true, and that difference creates the file.
    tapM();
    EXPECT_TRUE(audio.isMuted());
    EXPECT_EQ(saved()["muted"], true) << "the player's own M is remembered";

    tapM();
    EXPECT_FALSE(audio.isMuted());
    EXPECT_EQ(saved()["muted"], false);
}

TEST_F(PlayerSettingsTest, AMissingFileIsWrittenAtTheFirstChangeOnlyAndWithoutAFileNothingIsWritten)
{
    settings.load(SettingsFile(folder));
    settings.setOverrides({});
    // 100 is the default, as the check after the reset below shows, so this change leaves the
    // settings equal to what they were.
    settings.change([](Settings& s) { s.effectsVolume = 100; });
    EXPECT_FALSE(fs::exists(file)) << "a change to what was set already wrote the file";

    settings.change([](Settings& s) { s.effectsVolume = 20; });
    EXPECT_EQ(saved()["effectsVolume"], 20);
    EXPECT_EQ(audio.getEffectsVolume(), 20);

    // The reset makes the settings forget their file while the file stays on disk, so the next
    // change has nowhere to be written.
    test::resetGame();
    EXPECT_TRUE(settings.getFile().empty());
    EXPECT_EQ(settings.get().effectsVolume, 100);
    settings.change([](Settings& s) { s.musicVolume = 5; });
    EXPECT_EQ(settings.get().musicVolume, 5) << "without a file the change still holds for the run";
    EXPECT_EQ(audio.getMusicVolume(), 5);
    // The 100 was written along with the effects volume of 20: a save puts down the settings left
    // at their defaults too.
    EXPECT_EQ(saved()["musicVolume"], 100) << "a change without a file reached the old one";
    EXPECT_FALSE(fs::exists(SettingsFile::defaultFolder())) << "a change without a file went to the default folder";
}

// Keys changed in the settings reach the actions through the settings alone, and the file's own
// problems with its keys, told once at the start, are not told again at every change.
TEST_F(PlayerSettingsTest, BindingsChangedInTheSettingsReachTheInputAndTheFilesProblemsAreToldOnce)
{
    // Bogus names no key, so this entry costs one reported line and the action keeps its default
    // keys.
    writeSettings({{"keys", {{"up", {"Bogus"}}}}});
    PlayerSettings& settings = PlayerSettings::getInstance();
    const test::CapturedFailures failures;
    settings.load(SettingsFile(folder));
    settings.setOverrides({});
    Game::bindActions();
    Game::applyBindings(settings.get());
    ASSERT_EQ(failures.lines().size(), 1u) << failures.text();
    InputManager& input = InputManager::getInstance();
    const std::vector<int> upByDefault = input.keysOf(ActionName::Up);
    ASSERT_FALSE(upByDefault.empty());

    // Nothing here calls applyBindings again, so the new key can arrive only through the change
    // itself.
    settings.change([](Settings& changed) { changed.keys[ActionName::Down] = {"I"}; });
    EXPECT_EQ(input.keysOf(ActionName::Down), std::vector<int>({sf::Keyboard::I}));
    EXPECT_EQ(input.keysOf(ActionName::Up), upByDefault);
    // An empty object takes the entry for Down away, and the action must let go of I.
    settings.change([](Settings& changed) { changed.keys = json::object(); });
    EXPECT_NE(input.keysOf(ActionName::Down), std::vector<int>({sf::Keyboard::I}));
    EXPECT_EQ(failures.lines().size(), 1u) << failures.text();
}

TEST_F(PlayerSettingsTest, TheFollowerSeesEveryChangeAndFullScreenChangedInTheGameEndsTheOverride)
{
    writeSettings({{"fullscreen", false}});
    settings.load(SettingsFile(folder));
    std::vector<bool> followed;
    settings.setFollower([&](const Settings& s) { followed.push_back(s.fullscreen); });
    SettingsOverrides overrides;
    overrides.fullscreen = true;
    settings.setOverrides(overrides);

    // The file already says false, but the override had true in effect, so the follower still has
    // to be called. The three calls are true from the override, then false and true from the two
    // changes.
    settings.change([](Settings& s) { s.fullscreen = false; });
    settings.change([](Settings& s) { s.fullscreen = true; });
    EXPECT_EQ(followed, (std::vector<bool> {true, false, true}));
    EXPECT_EQ(saved()["fullscreen"], true);
    EXPECT_FALSE(settings.getOverrides().fullscreen.has_value());
}

}
}
