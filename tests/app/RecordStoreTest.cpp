#include "app/RecordStore.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// A fresh folder for the records, removed at the end.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "peaflare-records-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "peaflare";
        file = folder / "records.json";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    static GameRecord game(int seconds) { return {seconds, "2026-12-18T21:00:00Z", "game.tmj"}; }

    /// The names in the records' folder that start with `prefix`.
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

    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path root;
    fs::path folder;
    fs::path file;
};

TEST_F(RecordStoreTest, KeepsTheBestAndTheLatestTenGamesNewestFirst)
{
    const RecordStore store(file);
    test::CaptureStream errors(std::cerr);
    EXPECT_FALSE(store.load().best.has_value()) << "a first game finds no record";

    const std::vector<int> seconds {40, 12, 75, 75, 3, 9, 60, 1, 2, 8, 30, 11};
    const std::vector<bool> newBest {true, false, true, false, false, false, false, false, false, false, false, false};
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const GameRecord played {seconds[i], "2026-12-18T21:00:" + std::to_string(10 + i) + "Z", "level.tmj"};
        const RecordedGame recorded = store.add(played);
        EXPECT_EQ(recorded.newBest, newBest[i]) << seconds[i] << " s";
        ASSERT_TRUE(recorded.records.best.has_value());
    }

    const Records records = store.load();
    ASSERT_TRUE(records.best.has_value());
    EXPECT_EQ(*records.best, (GameRecord {75, "2026-12-18T21:00:12Z", "level.tmj"})) << "a tie is not a new best";
    ASSERT_EQ(records.recent.size(), 10u);
    for (std::size_t i = 0; i < records.recent.size(); ++i)
        EXPECT_EQ(records.recent[i].seconds, seconds[seconds.size() - 1 - i]);
    EXPECT_EQ(errors.text(), "");
    EXPECT_TRUE(filesStartingWith("records.json.").empty()) << "a temporary file was left behind";

    // The file is plain JSON a player can read.
    const nlohmann::json saved = nlohmann::json::parse(contents(file));
    EXPECT_EQ(saved["best"]["seconds"], 75);
    EXPECT_EQ(saved["recent"].size(), 10u);
    EXPECT_EQ(saved["recent"][0]["level"], "level.tmj");
}

TEST_F(RecordStoreTest, TheFileLivesInTheDataHomeOrTheHomesLocalShare)
{
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    const std::vector<Case> cases {
        {"/srv/data", "/srv/data/peaflare/records.json"},
        {nullptr, "/home/gardener/.local/share/peaflare/records.json"},
        {"", "/home/gardener/.local/share/peaflare/records.json"},
        {"relative/data", "/home/gardener/.local/share/peaflare/records.json"},
    };
    const std::string dataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/gardener", 1);
    for (const Case& c : cases) {
        if (c.dataHome)
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(RecordStore::defaultFile(), fs::path(c.expected)) << (c.dataHome ? c.dataHome : "unset");
    }
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kGood = R"({"best": {"seconds": 80, "date": "2026-12-01T10:00:00Z", "level": "game.tmj"},
 "recent": [{"seconds": 80, "date": "2026-12-01T10:00:00Z", "level": "game.tmj"}]})";

const std::vector<UnreadableCase> kUnreadable {
    {"garbage", [](const fs::path& f) { writeFile(f, std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)); }},
    {"empty", [](const fs::path& f) { writeFile(f, ""); }},
    {"truncated", [](const fs::path& f) { writeFile(f, kGood.substr(0, kGood.size() / 2)); }},
    {"a list", [](const fs::path& f) { writeFile(f, "[1, 2, 3]"); }},
    {"best as text", [](const fs::path& f) { writeFile(f, R"({"best": "a long time", "recent": []})"); }},
    {"seconds as text",
        [](const fs::path& f) {
            writeFile(f, R"({"recent": [{"seconds": "80", "date": "2026-12-01T10:00:00Z", "level": "game.tmj"}]})");
        }},
    {"negative seconds",
        [](const fs::path& f) {
            writeFile(f, R"({"best": {"seconds": -5, "date": "2026-12-01T10:00:00Z", "level": "game.tmj"}})");
        }},
    {"fractional seconds",
        [](const fs::path& f) {
            writeFile(f, R"({"best": {"seconds": 80.5, "date": "2026-12-01T10:00:00Z", "level": "game.tmj"}})");
        }},
    {"recent as an object", [](const fs::path& f) { writeFile(f, R"({"recent": {"seconds": 80}})"); }},
    {"a game without a level",
        [](const fs::path& f) { writeFile(f, R"({"recent": [{"seconds": 80, "date": "2026-12-01T10:00:00Z"}]})"); }},
    {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
};

TEST_F(RecordStoreTest, AnUnreadableFileIsSetAsideWithOneLineAndTheGameGoesOn)
{
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        const bool wasFolder = fs::is_directory(file);
        const std::string before = wasFolder ? "" : contents(file);

        const RecordStore store(file);
        test::CaptureStream errors(std::cerr);
        const Records records = store.load();
        EXPECT_FALSE(records.best.has_value());
        EXPECT_TRUE(records.recent.empty());
        const std::string report = errors.text();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;

        const std::vector<std::string> aside = filesStartingWith("records.json.bad-");
        ASSERT_EQ(aside.size(), 1u) << report;
        EXPECT_NE(report.find(aside.front()), std::string::npos) << "the line does not say where it went: " << report;
        EXPECT_EQ(fs::is_directory(folder / aside.front()), wasFolder);
        if (!wasFolder) {
            EXPECT_EQ(contents(folder / aside.front()), before) << "what was set aside is not the file as it was";
        }
        EXPECT_FALSE(fs::exists(file));

        const RecordedGame recorded = store.add(game(20));
        EXPECT_TRUE(recorded.newBest);
        ASSERT_TRUE(store.load().best.has_value());
        EXPECT_EQ(store.load().best->seconds, 20);
        EXPECT_EQ(filesStartingWith("records.json.bad-").size(), 1u);
    }
}

TEST_F(RecordStoreTest, AFileThatMayNotBeReadIsSetAside)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permission bits say";
    fs::create_directories(folder);
    writeFile(file, kGood);
    fs::permissions(file, fs::perms::none);

    test::CaptureStream errors(std::cerr);
    EXPECT_FALSE(RecordStore(file).load().best.has_value());
    EXPECT_NE(errors.text().find("set aside"), std::string::npos) << errors.text();
    EXPECT_EQ(filesStartingWith("records.json.bad-").size(), 1u);
}

TEST_F(RecordStoreTest, AnUnwritableFolderCostsOneLinePerGameAndTheGameGoesOn)
{
    // A file where the data folder should be stops even root.
    writeFile(folder, "not a folder");
    const RecordStore store(file);
    for (int played = 1; played <= 2; ++played) {
        test::CaptureStream errors(std::cerr);
        const RecordedGame recorded = store.add(game(30 * played));
        EXPECT_TRUE(recorded.newBest);
        ASSERT_TRUE(recorded.records.best.has_value());
        EXPECT_EQ(recorded.records.best->seconds, 30 * played);
        const std::string report = errors.text();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;
    }
    EXPECT_EQ(contents(folder), "not a folder");
}

TEST_F(RecordStoreTest, GamesEndingAtOnceLoseNoneOfTheirRecords)
{
    const int writers = 4;
    const int gamesEach = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const RecordStore store(file);
            for (int played = 1; played <= gamesEach; ++played)
                store.add(game(writer * 1000 + played));
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    test::CaptureStream errors(std::cerr);
    const Records records = RecordStore(file).load();
    EXPECT_EQ(errors.text(), "");
    ASSERT_TRUE(records.best.has_value());
    EXPECT_EQ(records.best->seconds, (writers - 1) * 1000 + gamesEach);
    EXPECT_EQ(records.recent.size(), RecordStore::recentGames);
}

TEST_F(RecordStoreTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    const RecordStore store(file);
    store.add(game(1));
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int best = 1;
    int kills = 0;
    // Three seconds and twenty kills at least, and on until a save has finished
    // between kills, which a loaded machine's slow disk may take long to let happen.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(3);
    const auto deadline = start + std::chrono::seconds(120);
    while ((std::chrono::steady_clock::now() < until || kills < 20 || best == 1)
        && std::chrono::steady_clock::now() < deadline) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every save is a new best, so any later file holds a higher one.
            for (int next = best + 1;; ++next)
                store.add(game(next));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        test::CaptureStream errors(std::cerr);
        const Records records = store.load();
        ASSERT_EQ(errors.text(), "") << "after kill " << kills;
        ASSERT_TRUE(filesStartingWith("records.json.bad-").empty()) << "after kill " << kills;
        ASSERT_TRUE(records.best.has_value()) << "after kill " << kills;
        ASSERT_GE(records.best->seconds, best) << "after kill " << kills;
        ASSERT_FALSE(records.recent.empty());
        EXPECT_EQ(records.recent.front(), *records.best);
        best = records.best->seconds;
    }
    EXPECT_GT(best, 1) << "no save finished in " << kills << " runs";

    // The next save clears what the killed writers left half-written.
    store.add(game(best + 1));
    EXPECT_TRUE(filesStartingWith("records.json.tmp-").empty());
}

}
}
