#include "app/SettingsFile.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

/// A fresh settings folder, removed at the end.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "peaflare-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "peaflare";
        file = folder / "settings.json";
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::vector<std::string> filesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        return names;
    }

    fs::path root;
    fs::path folder;
    fs::path file;
};

struct FileCase {
    const char* name;
    /// Makes the file; null leaves it missing.
    std::function<void(const fs::path&)> make;
    /// The defaults as this file changes them.
    std::function<void(Settings&)> expected;
    /// The keys the report lines name, one line each.
    std::vector<std::string> refused;
    bool setAside;
};

const auto kAsDefaults = [](Settings&) {};

const std::vector<FileCase> kFiles = {
    {"missing", nullptr, kAsDefaults, {}, false},
    {"empty", [](const fs::path& f) { writeFile(f, ""); }, kAsDefaults, {}, true},
    {"garbage", [](const fs::path& f) { writeFile(f, "{\"musicVolume\": 20,\x01 oops"); }, kAsDefaults, {}, true},
    {"not an object", [](const fs::path& f) { writeFile(f, "[{\"musicVolume\": 20}]"); }, kAsDefaults, {}, true},
    {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, kAsDefaults, {}, true},
    {"every key set",
        [](const fs::path& f) {
            writeFile(f, R"({"musicVolume": 0, "effectsVolume": 35, "muted": true, "fullscreen": false,
                "windowSize": [800, 600], "holdToPet": false, "holdToRefill": false, "language": "de",
                "keys": {"pet": ["F"]}, "pad": {"pet": "x"}, "hints": false, "hintsSeen": ["water", "pet"]})");
        },
        [](Settings& s) {
            s.musicVolume = 0;
            s.effectsVolume = 35;
            s.muted = true;
            s.fullscreen = false;
            s.windowSize = {800, 600};
            s.holdToPet = false;
            s.holdToRefill = false;
            s.language = "de";
            s.keys = {{"pet", {"F"}}};
            s.pad = {{"pet", "x"}};
            s.hints = false;
            s.hintsSeen = {"water", "pet"};
        },
        {}, false},
    {"wrong types",
        [](const fs::path& f) {
            writeFile(f, R"({"musicVolume": "loud", "effectsVolume": 40, "muted": 1, "fullscreen": "no",
                "windowSize": [800], "keys": ["W"], "pad": null, "language": 5, "hints": false,
                "hintsSeen": ["water", 2], "holdToPet": false})");
        },
        [](Settings& s) {
            s.effectsVolume = 40;
            s.hints = false;
            s.holdToPet = false;
        },
        {"musicVolume", "muted", "fullscreen", "windowSize", "keys", "pad", "language", "hintsSeen"}, false},
    {"out of range",
        [](const fs::path& f) {
            writeFile(f, R"({"musicVolume": 101, "effectsVolume": -1, "windowSize": [10, 600], "muted": true,
                "holdToRefill": false})");
        },
        [](Settings& s) {
            s.muted = true;
            s.holdToRefill = false;
        },
        {"musicVolume", "effectsVolume", "windowSize"}, false},
    {"numbers that are not whole or too large",
        [](const fs::path& f) {
            writeFile(f, R"({"musicVolume": 50.5, "effectsVolume": 18446744073709551615,
                "windowSize": [1280, 99999999999]})");
        },
        kAsDefaults, {"musicVolume", "effectsVolume", "windowSize"}, false},
    {"unknown keys",
        [](const fs::path& f) { writeFile(f, R"({"musicVolume": 20, "sparkles": {"level": 3}, "zoom": 2})"); },
        [](Settings& s) {
            s.musicVolume = 20;
            s.unknownKeys = {{"sparkles", {{"level", 3}}}, {"zoom", 2}};
        },
        {}, false},
};

TEST_F(SettingsFileTest, EachFileGivesTheSettingsItHoldsAndABadValueOnlyCostsItself)
{
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.make)
            c.make(file);
        const std::string before = c.make && fs::is_regular_file(file) ? contents(file) : "";

        test::CaptureStream errors(std::cerr);
        SettingsFile settingsFile(folder);
        const Settings loaded = settingsFile.load();
        Settings expected;
        c.expected(expected);
        EXPECT_TRUE(loaded == expected) << "musicVolume " << loaded.musicVolume << ", keys " << loaded.keys.dump();

        const std::string report = errors.text();
        const std::vector<std::string> aside = filesStartingWith("settings.json.bad-");
        if (c.setAside) {
            EXPECT_EQ(lineCount(report), 1u) << report;
            ASSERT_EQ(aside.size(), 1u) << report;
            EXPECT_NE(report.find(file.string()), std::string::npos) << report;
            EXPECT_NE(report.find(aside.front()), std::string::npos)
                << "the line does not say where it went: " << report;
            if (fs::is_regular_file(folder / aside.front())) {
                EXPECT_EQ(contents(folder / aside.front()), before) << "what was set aside is not the file as it was";
            }
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(lineCount(report), c.refused.size()) << report;
            for (const std::string& key : c.refused)
                EXPECT_NE(report.find(file.string() + ": \"" + key + "\" should be "), std::string::npos)
                    << key << " in: " << report;
            if (c.make) {
                EXPECT_EQ(contents(file), before) << "reading changed the file";
            }
        }
    }
}

TEST_F(SettingsFileTest, ASaveKeepsUnknownKeysAndTheGoodValuesAndMendsTheBadOnes)
{
    writeFile(file, R"({"musicVolume": 30, "effectsVolume": "half", "sparkles": {"level": 3}, "zoom": [1, 2]})");
    SettingsFile settingsFile(folder);
    Settings settings;
    {
        test::CaptureStream errors(std::cerr);
        settings = settingsFile.load();
    }
    settings.muted = true;
    ASSERT_TRUE(settingsFile.save(settings));

    const json saved = json::parse(contents(file));
    EXPECT_EQ(saved["sparkles"], json({{"level", 3}}));
    EXPECT_EQ(saved["zoom"], json({1, 2}));
    EXPECT_EQ(saved["musicVolume"], 30);
    EXPECT_EQ(saved["effectsVolume"], 100);
    EXPECT_EQ(saved["muted"], true);
    EXPECT_EQ(saved["windowSize"], json({1280, 720}));
    EXPECT_EQ(saved["keys"], json::object());

    test::CaptureStream errors(std::cerr);
    EXPECT_TRUE(SettingsFile(folder).load() == settings) << "what was saved does not read back the same";
    EXPECT_EQ(errors.text(), "");
    EXPECT_TRUE(filesStartingWith("settings.json.tmp-").empty());
}

TEST_F(SettingsFileTest, ASaveMakesTheFolderAndAFailedOneCostsOneLineUntilOneSucceeds)
{
    Settings settings;
    settings.musicVolume = 10;
    ASSERT_TRUE(SettingsFile(folder / "deeper" / "still").save(settings));
    EXPECT_EQ(SettingsFile(folder / "deeper" / "still").load().musicVolume, 10);

    // A file where the folder should be: no folder can be made there, whoever runs the test.
    writeFile(root / "in-the-way", "");
    SettingsFile blocked(root / "in-the-way" / "peaflare");
    test::CaptureStream errors(std::cerr);
    EXPECT_FALSE(blocked.save(settings));
    EXPECT_FALSE(blocked.save(settings));
    EXPECT_EQ(lineCount(errors.text()), 1u) << errors.text();
    EXPECT_NE(errors.text().find("could not save the settings"), std::string::npos) << errors.text();

    SettingsFile none({});
    EXPECT_TRUE(none.path().empty());
    EXPECT_FALSE(none.save(settings));
    EXPECT_TRUE(none.load() == Settings());
}

TEST_F(SettingsFileTest, TheFolderIsTheConfigHomesOrTheHomesDotConfig)
{
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr) << "the tests need a password entry for their user";
    const std::string fromPasswd = fs::path(user->pw_dir) / ".config/peaflare";
    struct Case {
        const char* configHome;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases {
        {"/srv/config", "/home/gardener", "/srv/config/peaflare"},
        {"/srv/config", nullptr, "/srv/config/peaflare"},
        {nullptr, "/home/gardener", "/home/gardener/.config/peaflare"},
        {"", "/home/gardener", "/home/gardener/.config/peaflare"},
        {"relative/config", "/home/gardener", "/home/gardener/.config/peaflare"},
        {nullptr, nullptr, fromPasswd},
        {"relative/config", "relative/home", fromPasswd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CONFIG_HOME ") + (c.configHome ? c.configHome : "unset") + ", HOME "
            + (c.home ? c.home : "unset"));
        const test::ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        const test::ScopedEnvironment home("HOME", c.home);
        test::CaptureStream errors(std::cerr);
        EXPECT_EQ(SettingsFile::defaultFolder(), fs::path(c.expected));
        EXPECT_EQ(SettingsFile(SettingsFile::defaultFolder()).path(), fs::path(c.expected) / "settings.json");
        EXPECT_EQ(errors.text(), "");
    }
}

TEST_F(SettingsFileTest, AWriterKilledAtAnyMomentLeavesAFileThatReadsWhole)
{
    Settings first;
    first.unknownKeys = {{"fromANewerVersion", std::string(4000, 'x')}};
    ASSERT_TRUE(SettingsFile(folder).save(first));
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int kills = 0;
    bool sawASave = false;
    // Three seconds and twenty kills at least, and on until a save has finished between kills,
    // which a loaded machine's slow disk may take long to let happen.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(3);
    const auto deadline = start + std::chrono::seconds(120);
    while ((std::chrono::steady_clock::now() < until || kills < 20 || !sawASave)
        && std::chrono::steady_clock::now() < deadline) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const SettingsFile writer(folder);
            Settings next = first;
            for (int n = 0;; ++n) {
                next.musicVolume = n % 100;
                next.hintsSeen.assign(static_cast<std::size_t>(n % 50), "a hint seen");
                writer.save(next);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        test::CaptureStream errors(std::cerr);
        const Settings read = SettingsFile(folder).load();
        ASSERT_EQ(errors.text(), "") << "after kill " << kills;
        ASSERT_TRUE(filesStartingWith("settings.json.bad-").empty()) << "after kill " << kills;
        ASSERT_EQ(read.unknownKeys, first.unknownKeys) << "after kill " << kills;
        ASSERT_EQ(read.hintsSeen.size() % 50, static_cast<std::size_t>(read.musicVolume % 50))
            << "after kill " << kills << ": the file mixes two saves";
        sawASave = sawASave || read.musicVolume != first.musicVolume || !read.hintsSeen.empty();
    }
    EXPECT_TRUE(sawASave) << "no save finished in " << kills << " runs";

    // The next save clears what the killed writers left half-written.
    ASSERT_TRUE(SettingsFile(folder).save(first));
    EXPECT_TRUE(filesStartingWith("settings.json.tmp-").empty());
}

}
}
