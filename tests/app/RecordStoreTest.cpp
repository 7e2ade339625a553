/*
 * Runs a RecordStore on real files in a temporary folder and checks what it keeps of the games
 * played: a best and the latest ten for each level, apart for each pace. A test writes or damages
 * records.json, calls add, load or loadAll, and compares the returned records, the reported lines
 * and the files left in the folder. Names starting with records.json.bad- are what the store has
 * set aside. Small helpers build JSON text and turn a book into one line, so whole books compare
 * as strings. Some tests fork, to act as another user, as several writers or as a writer killed
 * while saving.
 */
#include "app/RecordStore.hpp"
#include "support/CapturedFailures.hpp"
#include "support/FileBytes.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include <pwd.h>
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
        // The folder is named here but not made, so a store has to make it at its first save. A
        // test that puts a file there itself creates the folder first.
        folder = root / "peaflare";
        file = folder / "records.json";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // One test takes the write permission off the folder, and without it an ordinary user
        // could not delete what is inside. Where the folder was never made, the error is ignored.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    // Games made here share one date and one level and leave the pace at its default, so they
    // differ by their seconds alone.
    static GameRecord game(int seconds) { return {seconds, "2026-12-18T21:00:00Z", "game.tmj"}; }

    /// The names in the records' folder that start with `prefix`.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        // The iterator throws when the folder is missing, so this is called only once the folder
        // exists. It promises no order of names either.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // A search backwards from position 0 can match only at the very start, which makes
            // this a test for a prefix.
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        return names;
    }

    fs::path root;
    fs::path folder;
    fs::path file;
};

TEST_F(RecordStoreTest, KeepsTheBestAndTheLatestTenGamesNewestFirst)
{
    const RecordStore store(file);
    test::CapturedFailures errors;
    EXPECT_FALSE(store.load("level.tmj").best.has_value()) << "a first game finds no record";

    // 40 is best as the first game, 75 beats it, and the second 75 only ties. Twelve games for ten
    // places mean that the two oldest, 40 and 12, must drop out.
    const std::vector<int> seconds {40, 12, 75, 75, 3, 9, 60, 1, 2, 8, 30, 11};
    const std::vector<bool> newBest {true, false, true, false, false, false, false, false, false, false, false, false};
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        // Starting at 10 keeps the seconds of the date at two digits. The first 75 has index 2 and
        // so gets :12, the date that tells it from the tied game below.
        const GameRecord played {seconds[i], "2026-12-18T21:00:" + std::to_string(10 + i) + "Z", "level.tmj"};
        const RecordedGame recorded = store.add(played);
        EXPECT_EQ(recorded.newBest, newBest[i]) << seconds[i] << " s";
        EXPECT_TRUE(recorded.saved) << seconds[i] << " s";
        ASSERT_TRUE(recorded.records.best.has_value());
    }

    const Records records = store.load("level.tmj");
    ASSERT_TRUE(records.best.has_value());
    EXPECT_EQ(*records.best, (GameRecord {75, "2026-12-18T21:00:12Z", "level.tmj"})) << "a tie is not a new best";
    ASSERT_EQ(records.recent.size(), 10u);
    // Newest first: recent[0] is the last game played, 11 s, and recent[9] is the first 75, at
    // index 2.
    for (std::size_t i = 0; i < records.recent.size(); ++i)
        EXPECT_EQ(records.recent[i].seconds, seconds[seconds.size() - 1 - i]);
    EXPECT_EQ(errors.text(), "");
    // The dot at the end of the prefix leaves records.json itself out and catches whatever stands
    // beside it with a longer name.
    EXPECT_TRUE(filesStartingWith("records.json.").empty()) << "a temporary file was left behind";

    // The file is plain JSON a player can read.
    const nlohmann::json saved = nlohmann::json::parse(test::fileBytes(file));
    const nlohmann::json& level = saved["levels"]["level.tmj"];
    EXPECT_EQ(level["best"]["seconds"], 75);
    EXPECT_EQ(level["recent"].size(), 10u);
    EXPECT_EQ(level["recent"][0]["level"], "level.tmj");
}

TEST_F(RecordStoreTest, TheFileLivesInTheDataHomeOrTheHomesLocalShare)
{
    // A game started with a bare environment (a service, env -i) must not
    // leave its records in whatever folder it was started from.
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr) << "the tests need a password entry for their user";
    const std::string fromPasswd = fs::path(user->pw_dir) / ".local/share/peaflare/records.json";
    // A null means the variable is not set at all, an empty string that it is set to nothing. The
    // two must lead to the same file.
    struct Case {
        const char* dataHome;
        const char* home;
        std::string expected;
    };
    // The data home wins, then the home, then the password entry. An empty or relative value is
    // passed over as if unset: relative/data beside /home/gardener gives the gardener's
    // .local/share, and with relative/home too only the password entry is left.
    const std::vector<Case> cases {
        {"/srv/data", "/home/gardener", "/srv/data/peaflare/records.json"},
        {"/srv/data", nullptr, "/srv/data/peaflare/records.json"},
        {nullptr, "/home/gardener", "/home/gardener/.local/share/peaflare/records.json"},
        {"", "/home/gardener", "/home/gardener/.local/share/peaflare/records.json"},
        {"relative/data", "/home/gardener", "/home/gardener/.local/share/peaflare/records.json"},
        {nullptr, nullptr, fromPasswd},
        {"", "", fromPasswd},
        {"relative/data", "relative/home", fromPasswd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME ") + (c.dataHome ? c.dataHome : "unset") + ", HOME "
            + (c.home ? c.home : "unset"));
        const test::ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        const test::ScopedEnvironment home("HOME", c.home);
        test::CapturedFailures errors;
        EXPECT_EQ(RecordStore::defaultFile(), fs::path(c.expected));
        EXPECT_EQ(errors.text(), "");
    }
}

TEST_F(RecordStoreTest, WithNoHomeAtAllNoRecordIsKeptAndOneLineSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can become a user the password database does not know";
    // Counts up to the first id without a password entry, so the lookup that stands in for a
    // missing HOME finds nothing either.
    uid_t stranger = 60000;
    while (::getpwuid(stranger))
        ++stranger;
    // Where the game was started from: anyone may write here, so only the
    // game's own restraint keeps the records out of it.
    const fs::path startedIn = root / "started-in";
    fs::create_directories(startedIn);
    fs::permissions(startedIn, fs::perms::all);
    const fs::path report = root / "stderr.txt";

    // The work is done in a child, because a process that gives up root through setuid cannot take
    // it back, and the later tests need their own user and environment.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened while the child is still root: mkdtemp makes its folder for the owner alone, so
        // the stranger could not create the report in it.
        std::freopen(report.c_str(), "w", stderr);
        // The change of folder comes first for the same reason, since the stranger could not pass
        // through the root folder to get there. Exit code 100 lies above 15, the highest sum of
        // the fault bits.
        if (::chdir(startedIn.c_str()) != 0 || ::setuid(stranger) != 0)
            ::_exit(100);
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        // Each fault has a bit of its own, 1, 2, 4 or 8, so one exit code can carry several of
        // them to the parent.
        int faults = 0;
        // Three stores are made and used in one process, and the report must still hold a single
        // line at the end.
        for (int visit = 0; visit < 3; ++visit) {
            const RecordStore store;
            faults |= RecordStore::defaultFile().empty() ? 0 : 1;
            faults |= store.load("game.tmj").best ? 2 : 0;
            const RecordedGame recorded = store.add(game(40 + visit));
            faults |= recorded.saved ? 4 : 0;
            faults |= recorded.newBest ? 0 : 8;
        }
        // _exit does not flush the stdio buffers, so the report is flushed by hand. It also keeps
        // the child from running on into the parent's remaining tests.
        std::fflush(stderr);
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    const int faults = WEXITSTATUS(status);
    ASSERT_NE(faults, 100) << "could not become user " << stranger;
    EXPECT_FALSE(faults & 1) << "a records file was named";
    EXPECT_FALSE(faults & 2) << "a record was read";
    EXPECT_FALSE(faults & 4) << "a game was taken as saved";
    EXPECT_FALSE(faults & 8) << "the game was not the best of its own records";
    const std::string lines = test::fileBytes(report);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find("no record is kept"), std::string::npos) << lines;
    EXPECT_TRUE(fs::is_empty(startedIn)) << "the records went into the working folder";
}

TEST_F(RecordStoreTest, AStoreWithoutAFileKeepsNothingAnywhere)
{
    const fs::path startedIn = root / "started-in";
    fs::create_directories(startedIn);
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process. It is put back before the first ASSERT,
    // which could leave the test early and strand the later ones there.
    fs::current_path(startedIn);
    // An empty path is how a store is told that it has no file. The empty started-in folder then
    // shows that no relative name was written instead.
    const RecordStore store {fs::path()};
    test::CapturedFailures errors;
    const RecordedGame recorded = store.add(game(12));
    const Records loaded = store.load("game.tmj");
    fs::current_path(previous);

    EXPECT_TRUE(recorded.newBest);
    EXPECT_FALSE(recorded.saved);
    ASSERT_TRUE(recorded.records.best.has_value());
    EXPECT_EQ(recorded.records.best->seconds, 12);
    // The game came back from add as its own best, yet a load right after finds nothing: the store
    // does not hold it in memory either.
    EXPECT_FALSE(loaded.best.has_value());
    EXPECT_TRUE(fs::is_empty(startedIn));
    EXPECT_EQ(errors.text(), "") << "the missing home is told once, where the file is chosen";
}

TEST_F(RecordStoreTest, EachLevelHasItsOwnBestAndItsOwnLatestTenGames)
{
    const RecordStore store(file);
    struct Played {
        int seconds;
        const char* level;
        bool newBest;
    };
    // A first game on a level is its best however short; a game is measured by its level's
    // best only, not by a longer one on another level.
    const std::vector<Played> games {
        {300, "game.tmj", true},
        {90, "gentle.tmj", true},
        {200, "game.tmj", false},
        {120, "gentle.tmj", true},
        {45, "hard.tmj", true},
        {301, "game.tmj", true},
        {120, "gentle.tmj", false},
    };
    // The index makes the dates differ. The first gentle game of 120 s has index 3 and gets :13,
    // and the second, a tie, must not replace it as best.
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Played& played = games[i];
        const RecordedGame recorded
            = store.add({played.seconds, "2026-12-19T08:00:" + std::to_string(10 + i) + "Z", played.level});
        SCOPED_TRACE(std::to_string(played.seconds) + " s on " + played.level);
        EXPECT_EQ(recorded.newBest, played.newBest);
        ASSERT_TRUE(recorded.records.best.has_value());
        EXPECT_EQ(recorded.records.best->level, played.level) << "the end screen would show another level's best";
    }
    // These games last 10 to 21 s, so none beats the best of 120, but twelve of them fill all ten
    // places of this level's list. The other levels must still have their 3 and 1 games.
    for (int i = 0; i < 12; ++i)
        store.add({10 + i, "2026-12-19T09:00:00Z", "gentle.tmj"});

    const RecordBook book = store.loadAll();
    ASSERT_EQ(book.size(), 3u);
    EXPECT_EQ(book.at("game.tmj").best->seconds, 301);
    EXPECT_EQ(book.at("game.tmj").recent.size(), 3u);
    EXPECT_EQ(book.at("hard.tmj").best->seconds, 45);
    EXPECT_EQ(book.at("hard.tmj").recent.size(), 1u) << "another level's games pushed this one's out";
    const Records gentle = store.load("gentle.tmj");
    ASSERT_TRUE(gentle.best.has_value());
    // By now the 120 s game has left the list of the latest ten, so the best must be kept apart
    // from it.
    EXPECT_EQ(*gentle.best, (GameRecord {120, "2026-12-19T08:00:13Z", "gentle.tmj"})) << "a tie is not a new best";
    ASSERT_EQ(gentle.recent.size(), RecordStore::recentGames);
    EXPECT_EQ(gentle.recent.front().seconds, 21);
    // A level never played gives empty records, not an error.
    EXPECT_FALSE(store.load("never played.tmj").best.has_value());
}

// A file the first version wrote: one best and one list of games, whatever their levels.
TEST_F(RecordStoreTest, AFileWithOneListForAllLevelsIsReadWithoutLoss)
{
    fs::create_directories(folder);
    // The store works on a copy, because it writes the file anew at the next save and the fixture
    // has to stay as it is.
    fs::copy_file(fs::path(PEAFLARE_SOURCE_DIR) / "tests/fixtures/records/one-list.json", file);
    const RecordStore store(file);
    test::CaptureStream errors(std::cerr);

    // The same checks run on the book as read and again after a save, so a loss in either
    // direction shows. A failed ASSERT leaves only this lambda, not the test.
    const auto check = [&](const RecordBook& book, const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(book.size(), 2u);
        const Records& shipped = book.at("game.tmj");
        ASSERT_TRUE(shipped.best.has_value());
        // 612 s is not among the two games listed for this level, so it can only come from the
        // single best of the old file.
        EXPECT_EQ(*shipped.best, (GameRecord {612, "2026-11-02T19:04:51Z", "game.tmj"}));
        ASSERT_EQ(shipped.recent.size(), 2u);
        EXPECT_EQ(shipped.recent[0], (GameRecord {431, "2026-12-18T21:30:05Z", "game.tmj"}));
        EXPECT_EQ(shipped.recent[1], (GameRecord {77, "2026-12-17T18:01:13Z", "game.tmj"}));
        // The old file had room for one best, and that belongs to the other level, so the best
        // here has to be found among the listed games.
        const Records& mine = book.at("my garden.tmj");
        ASSERT_TRUE(mine.best.has_value());
        // Of two games of one length, the first to reach it.
        EXPECT_EQ(*mine.best, (GameRecord {95, "2026-12-17T17:55:02Z", "my garden.tmj"}));
        ASSERT_EQ(mine.recent.size(), 3u);
        EXPECT_EQ(mine.recent[0].date, "2026-12-18T20:12:40Z");
        EXPECT_EQ(mine.recent[2].seconds, 60);
    };
    check(store.loadAll(), "as read");

    // 95 s only ties with the best found in the old list. Had that best been lost, this game would
    // count as a new one.
    const RecordedGame recorded = store.add({95, "2026-12-19T08:00:00Z", "my garden.tmj"});
    EXPECT_FALSE(recorded.newBest) << "the old list's best of the level was lost";
    EXPECT_TRUE(recorded.saved);
    RecordBook after = store.loadAll();
    ASSERT_EQ(after.at("my garden.tmj").recent.size(), 4u);
    // Newest first puts the added game at the front. With it taken away the book must equal the
    // one read before the save.
    after.at("my garden.tmj").recent.erase(after.at("my garden.tmj").recent.begin());
    check(after, "written again with a game more");
    EXPECT_TRUE(nlohmann::json::parse(test::fileBytes(file)).contains("levels"));
    EXPECT_EQ(errors.text(), "");
    EXPECT_TRUE(filesStartingWith("records.json.").empty());
}

// A way to spoil the records: make puts something in the place of the records file, at the path it
// is given. The folder around it must exist already.
struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Valid records in the form with one best and one list for all levels. Other tests cut it short,
// pad it or put it behind a link.
const std::string kGood = R"({"best": {"seconds": 80, "date": "2026-12-01T10:00:00Z", "level": "game.tmj"},
 "recent": [{"seconds": 80, "date": "2026-12-01T10:00:00Z", "level": "game.tmj"}]})";

// None of these gives a single usable record, so the whole entry is set aside. The garbage needs
// its length spelled out, because it holds zero bytes at which a plain C string would end.
const std::vector<UnreadableCase> kUnreadable {
    {"garbage", [](const fs::path& f) { test::writeBytes(f, std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)); }},
    {"empty", [](const fs::path& f) { test::writeBytes(f, ""); }},
    {"truncated", [](const fs::path& f) { test::writeBytes(f, kGood.substr(0, kGood.size() / 2)); }},
    {"a list", [](const fs::path& f) { test::writeBytes(f, "[1, 2, 3]"); }},
    {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    {"levels as a list",
        [](const fs::path& f) { test::writeBytes(f, R"({"levels": [{"best": null, "recent": []}]})"); }},
};

TEST_F(RecordStoreTest, AnUnreadableFileIsSetAsideWithOneLineAndTheGameGoesOn)
{
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder, or the counts of set-aside files would include
        // those of the cases before.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        // A folder has no bytes to compare, so for that case only its kind is checked after the
        // move.
        const bool wasFolder = fs::is_directory(file);
        const std::string before = wasFolder ? "" : test::fileBytes(file);

        const RecordStore store(file);
        test::CapturedFailures errors;
        const Records records = store.load("game.tmj");
        EXPECT_FALSE(records.best.has_value());
        EXPECT_TRUE(records.recent.empty());
        const std::string report = errors.text();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;

        const std::vector<std::string> aside = filesStartingWith("records.json.bad-");
        // An ASSERT, since the next lines take the first name from this list and an empty one has
        // none.
        ASSERT_EQ(aside.size(), 1u) << report;
        EXPECT_NE(report.find(aside.front()), std::string::npos) << "the line does not say where it went: " << report;
        EXPECT_EQ(fs::is_directory(folder / aside.front()), wasFolder);
        if (!wasFolder) {
            EXPECT_EQ(test::fileBytes(folder / aside.front()), before)
                << "what was set aside is not the file as it was";
        }
        EXPECT_FALSE(fs::exists(file));

        // The same store goes on after the bad file is moved away, and its first save writes a new
        // one. A game of 20 s is best because nothing was there to measure it against.
        const RecordedGame recorded = store.add(game(20));
        EXPECT_TRUE(recorded.newBest);
        ASSERT_TRUE(store.load("game.tmj").best.has_value());
        EXPECT_EQ(store.load("game.tmj").best->seconds, 20);
        EXPECT_EQ(filesStartingWith("records.json.bad-").size(), 1u);
    }
}

/// A book as one line, level by level: "game.tmj: best 40, recent 40 12; ...".
std::string summary(const RecordBook& book)
{
    std::string text;
    // The expected strings rely on the book running through its levels in name order: game,
    // gentle, hard.
    for (const auto& [level, records] : book) {
        text += level + ": best " + (records.best ? std::to_string(records.best->seconds) : "none") + ", recent";
        for (const GameRecord& game : records.recent)
            text += " " + std::to_string(game.seconds);
        text += "; ";
    }
    return text;
}

/// A game of the file as JSON text, its seconds as they are written there.
std::string gameText(const std::string& seconds, const std::string& level = "game.tmj")
{
    // The seconds go in exactly as given, without quotes of their own, so a caller can pass a
    // fraction, a negative number or a text that brings its own quotes.
    return R"({"seconds": )" + seconds + R"(, "date": "2026-12-01T10:00:00Z", "level": ")" + level + "\"}";
}

/// The records of two good levels beside those of "game.tmj", given as JSON text.
std::string threeLevels(const std::string& game)
{
    // The given level stands between two good ones, so a reader that stopped at a bad entry would
    // lose hard.tmj. The text ends with the brace of the outermost object, which the paces below
    // rely on.
    return R"({"levels": {"gentle.tmj": {"best": )" + gameText("90", "gentle.tmj") + R"(, "recent": [)"
        + gameText("30", "gentle.tmj") + ", " + gameText("90", "gentle.tmj") + R"(]},
 "game.tmj": )" + game + R"(,
 "hard.tmj": {"best": )" + gameText("45", "hard.tmj") + R"(, "recent": [)" + gameText("45", "hard.tmj") + "]}}}";
}

TEST_F(RecordStoreTest, ABadEntryCostsOnlyItselfNamedByItsLevelAndPaceAndTheFileAsItWasIsCopiedAside)
{
    // What must remain of the two good levels, whatever becomes of the one between them.
    const std::string others = "gentle.tmj: best 90, recent 30 90; hard.tmj: best 45, recent 45; ";
    struct Case {
        const char* name;
        std::string bytes;
        /// The book as `summary` writes it.
        std::string kept;
        /// What the line must name.
        std::string named;
    };
    // Each case pairs a damaged file with what must be left of it. The first four spoil only the
    // best: a text, a negative number, one too large for a 32-bit int and a fraction. The listed
    // games of 12 and 40 s survive, so 40 takes the place of the best.
    std::vector<Case> cases;
    // A best that cannot be read gives way to the longest game left.
    for (const char* seconds : {R"("garbage")", "-5", "99999999999", "12.5"})
        cases.push_back({seconds,
            threeLevels(R"({"best": )" + gameText(seconds) + R"(, "recent": [)" + gameText("12") + ", "
                + gameText("40") + "]}"),
            "game.tmj: best 40, recent 12 40; " + others, R"(level "game.tmj": its best)"});
    // Three of the four listed games are bad, -5, 12.5 and the oversized one, so the line counts 3
    // and the list shrinks to the 40.
    cases.push_back({"bad games among the latest",
        threeLevels(R"({"best": )" + gameText("40") + R"(, "recent": [)" + gameText("-5") + ", " + gameText("40")
            + ", " + gameText("12.5") + ", " + gameText("99999999999") + "]}"),
        "game.tmj: best 40, recent 40; " + others, R"(level "game.tmj": 3 of its latest games)"});
    // With no object to look into, nothing of this level can be kept, so it is missing from the
    // book altogether.
    cases.push_back({"a level's records as text", threeLevels(R"("none yet")"), others,
        R"(level "game.tmj": all its records)"});
    // Only the list is of the wrong kind here. The best of 40 is kept beside an empty list, and
    // the 80 inside the object is not picked up.
    cases.push_back({"the latest games as an object",
        threeLevels(R"({"best": )" + gameText("40") + R"(, "recent": {"seconds": 80}})"),
        "game.tmj: best 40, recent; " + others, R"(level "game.tmj": its latest games)"});
    // The first version's file: one best and one list for every level.
    cases.push_back({"a first version's file with bad games",
        R"({"best": )" + gameText("-5", "hard.tmj") + R"(, "recent": [)" + gameText("30", "gentle.tmj") + ", "
            + gameText(R"("80")") + ", " + gameText("45", "hard.tmj") + ", " + R"({"seconds": 80})" + ", "
            + gameText("90", "gentle.tmj") + "]}",
        "gentle.tmj: best 90, recent 30 90; hard.tmj: best 45, recent 45; ",
        R"(level "game.tmj": 1 of its latest games; level "hard.tmj": its best; 1 game naming no level)"});
    // The slower paces' records beside them: a bad one costs only itself too.
    const std::string goodGame = R"({"best": )" + gameText("40") + R"(, "recent": [)" + gameText("40") + "]}";
    const auto withPaces = [&](const std::string& paces) {
        // Cutting off the last brace opens the outermost object again, so paces lands beside
        // levels before a new brace closes it.
        const std::string full = threeLevels(goodGame);
        return full.substr(0, full.size() - 1) + R"(, "paces": )" + paces + "}";
    };
    // The records at full pace stand under levels, so they come through whole when everything
    // under paces is lost.
    cases.push_back({"the paces as text", withPaces(R"("slow")"), "game.tmj: best 40, recent 40; " + others,
        "the records of the other paces"});
    // Under paces the names fast and 050 are refused, and so is 100, whose records belong under
    // levels. 75 is a usable pace but holds a list where an object is due. At 50 only the level
    // given as text is lost.
    cases.push_back({"paces that are none and a level that is no object",
        withPaces(R"({"fast": {}, "050": {}, "100": {}, "75": [], "50": {"game.tmj": "none yet", "gentle.tmj": )"
            + goodGame + "}}"),
        "game.tmj: best 40, recent 40; " + others,
        R"(level "game.tmj" at pace 50: all its records; the records at pace "050"; the records at pace "100"; )"
        R"(the records at pace "75"; the records at pace "fast")"});
    // A best that is text names no level, so it is counted as a game without one, and the listed
    // 80 s becomes the best.
    cases.push_back({"a first version's best as text", R"({"best": "a long time", "recent": [)" + gameText("80") + "]}",
        "game.tmj: best 80, recent 80; ", "1 game naming no level"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        test::writeBytes(file, c.bytes);
        const RecordStore store(file);
        test::CapturedFailures errors;

        // Reading is also what mends the file: this one call reports the damage, copies the old
        // bytes aside and writes the good part back.
        RecordBook kept = store.loadAll();
        EXPECT_EQ(summary(kept), c.kept);
        ASSERT_EQ(errors.lines().size(), 1u) << errors.text();
        const std::string report = errors.lines().front();
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;
        EXPECT_NE(report.find(c.named), std::string::npos) << report;
        // A good level may appear in the line only in a case that damages it as well, such as
        // hard.tmj losing its best.
        for (const char* good : {"gentle.tmj", "hard.tmj"}) {
            if (c.named.find(good) == std::string::npos) {
                EXPECT_EQ(report.find(good), std::string::npos) << "a good level is named: " << report;
            }
        }
        const std::vector<std::string> aside = filesStartingWith("records.json.bad-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(report.find(aside.front()), std::string::npos) << "the line does not say where it went: " << report;
        EXPECT_EQ(test::fileBytes(folder / aside.front()), c.bytes)
            << "what was copied aside is not the file as it was";

        // The file holds the good part now: the next start reads it all, with no line and no copy more.
        EXPECT_EQ(summary(store.loadAll()), c.kept);
        // The same capture is still running, so a total of 1 means that the second read added no
        // line.
        EXPECT_EQ(errors.lines().size(), 1u) << errors.text();
        EXPECT_EQ(filesStartingWith("records.json.bad-").size(), 1u);

        // A game on the mended level keeps every other level's records.
        const RecordedGame recorded = store.add({41, "2026-12-19T08:00:00Z", "game.tmj"});
        EXPECT_TRUE(recorded.saved);
        RecordBook after = store.loadAll();
        // Where the level's records were text it had vanished from the book, and only the added
        // game brings it back. The check comes first because at() throws on a missing level.
        ASSERT_EQ(after.count("game.tmj"), 1u);
        EXPECT_EQ(after.at("game.tmj").recent.front().seconds, 41);
        // The mended level has changed by the added game, so it is taken out of both books and the
        // rest must match. Erasing a level that is not there does nothing.
        after.erase("game.tmj");
        kept.erase("game.tmj");
        EXPECT_EQ(summary(after), summary(kept));
        EXPECT_EQ(errors.lines().size(), 1u) << errors.text();
        EXPECT_EQ(filesStartingWith("records.json.bad-").size(), 1u);
    }
}

TEST_F(RecordStoreTest, EachPaceHasItsOwnBestsAndAGameIsMeasuredOnlyAgainstItsPace)
{
    const RecordStore store(file);
    struct Played {
        int seconds;
        int pace;
        bool newBest;
        /// The best of its pace as the end screen shows it with it.
        int best;
    };
    // A slower garden lasts longer: its bests must never stand for, or stand in the way of, the full pace's.
    const std::vector<Played> games {
        {100, 100, true, 100},
        {300, 50, true, 300},
        {200, 100, true, 200},
        {250, 50, false, 300},
        {150, 75, true, 150},
        {400, 100, true, 400},
        {350, 50, true, 350},
    };
    // The second 100 pace game, 200 s, is a new best although 300 s stands at pace 50. The 250 s
    // at pace 50 is not one, although it is longer than that 200.
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Played& played = games[i];
        SCOPED_TRACE(std::to_string(played.seconds) + " s at " + std::to_string(played.pace));
        GameRecord game {played.seconds, "2026-12-19T08:00:" + std::to_string(10 + i) + "Z", "game.tmj", played.pace};
        const RecordedGame recorded = store.add(game);
        EXPECT_EQ(recorded.newBest, played.newBest);
        ASSERT_TRUE(recorded.records.best.has_value());
        EXPECT_EQ(recorded.records.best->seconds, played.best);
        EXPECT_EQ(recorded.records.best->pace, played.pace);
        // The whole record is compared, pace included, so a game filed under the right pace but
        // read back with another would fail here.
        EXPECT_EQ(recorded.records.recent.front(), game);
    }
    // The seven games sorted by pace: 100, 200 and 400 s at 100, then 150 s at 75, and 300, 250
    // and 350 s at 50.
    const struct {
        int pace;
        int best;
        std::size_t games;
    } kept[] = {{100, 400, 3}, {75, 150, 1}, {50, 350, 3}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.pace);
        const Records records = store.load("game.tmj", k.pace);
        ASSERT_TRUE(records.best.has_value());
        EXPECT_EQ(records.best->seconds, k.best);
        EXPECT_EQ(records.best->pace, k.pace) << "where a game is kept says its pace";
        ASSERT_EQ(records.recent.size(), k.games);
        for (const GameRecord& game : records.recent)
            EXPECT_EQ(game.pace, k.pace);
        // loadAll gives the book of one pace only, and each pace here has seen a single level.
        EXPECT_EQ(store.loadAll(k.pace).size(), 1u);
    }
    // A version without paces reads the full pace's records where it always did.
    const nlohmann::json written = nlohmann::json::parse(test::fileBytes(file));
    EXPECT_EQ(written["levels"]["game.tmj"]["best"]["seconds"], 400);
    // Slower paces stand under paces, keyed first by the pace as text and then by the level.
    EXPECT_EQ(written["paces"]["50"]["game.tmj"]["best"]["seconds"], 350);
}

TEST_F(RecordStoreTest, AFileOfAVersionWithoutPacesIsEveryGameAtTheFullPaceAndIsWrittenSoStill)
{
    fs::create_directories(folder);
    const std::string game = gameText("312");
    // Written with levels but no paces, so the pace of these games has to come from where they
    // stand.
    const std::string before = R"({"levels": {"game.tmj": {"best": )" + game + R"(, "recent": [)" + game + "]}}}";
    test::writeBytes(file, before);
    const RecordStore store(file);
    test::CapturedFailures errors;
    // Without a pace named, load answers for the full pace, and the record it returns carries that
    // pace although the file does not mention it.
    const Records full = store.load("game.tmj");
    ASSERT_TRUE(full.best.has_value());
    EXPECT_EQ(*full.best, (GameRecord {312, "2026-12-01T10:00:00Z", "game.tmj", Settings::fullPace}));
    EXPECT_FALSE(store.load("game.tmj", 50).best.has_value()) << "an old record was taken for a slower pace";

    // A game at the full pace writes the file as that version wrote it: no paces beside it.
    ASSERT_TRUE(store.add({20, "2026-12-02T10:00:00Z", "game.tmj"}).saved);
    // Not even an empty paces object may appear as long as no slower game has been saved.
    EXPECT_FALSE(nlohmann::json::parse(test::fileBytes(file)).contains("paces"));
    // 500 s is a new best because pace 50 has no games yet. It must leave the 312 s at full pace
    // alone, and the list there keeps its two games, 312 and 20.
    const RecordedGame slow = store.add({500, "2026-12-03T10:00:00Z", "game.tmj", 50});
    EXPECT_TRUE(slow.newBest);
    EXPECT_EQ(store.load("game.tmj").best->seconds, 312) << "a best at 50 beat the one at 100";
    EXPECT_EQ(store.load("game.tmj").recent.size(), 2u);
    EXPECT_EQ(errors.text(), "");
    EXPECT_TRUE(filesStartingWith("records.json.").empty());
}

/// What a directory entry is: its kind, where it links, what it holds.
struct Entry {
    fs::file_type type = fs::file_type::none;
    fs::path target;
    std::string bytes;
};

// Looks at the entry itself and never through a link. Bytes are read from regular files only:
// opening a FIFO without a writer would block, and reading /dev/zero would never end.
Entry entryAt(const fs::path& path)
{
    Entry entry;
    entry.type = fs::symlink_status(path).type();
    if (entry.type == fs::file_type::symlink)
        entry.target = fs::read_symlink(path);
    if (entry.type == fs::file_type::regular)
        entry.bytes = test::fileBytes(path);
    return entry;
}

TEST_F(RecordStoreTest, AnOddFileIsSetAsideAtOnceAndTheGameGoesOnWithAFreshRecord)
{
    // Lies outside the records folder, so the targets of links can be checked apart from what the
    // store does in its own folder.
    const fs::path elsewhere = root / "elsewhere";
    // Still valid JSON: the last brace is replaced by a pad of 1,048,576 spaces and a new end.
    // Size is then the only ground left for setting it aside.
    const std::string padded = kGood.substr(0, kGood.size() - 1) + R"(, "pad": ")" + std::string(1 << 20, ' ') + "\"}";
    const std::vector<UnreadableCase> cases {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"records over 1 MiB", [&](const fs::path& f) { test::writeBytes(f, padded); }},
        {"a link to nothing", [&](const fs::path& f) { fs::create_symlink(elsewhere / "gone.json", f); }},
        {"a link to a folder",
            [&](const fs::path& f) {
                fs::create_directories(elsewhere);
                // The folder is made first, so that this link does lead somewhere and differs from
                // the link to nothing.
                fs::create_symlink(elsewhere, f);
            }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        // Cleared along with the records folder, so no target made for one case is still there for
        // the next.
        fs::remove_all(elsewhere, ignored);
        fs::create_directories(folder);
        c.make(file);
        const Entry before = entryAt(file);

        const RecordStore store(file);
        test::CapturedFailures errors;
        // A read that blocks or never ends has to fail the test and not hang it, so the call runs
        // under a time limit. The store is captured by value, so the call does not hang on a local
        // of this loop.
        const auto records = test::finishedWithin<Records>([store] { return store.load("game.tmj"); });
        ASSERT_TRUE(records.has_value()) << "the start is still reading the records after 30 s";
        EXPECT_FALSE(records->best.has_value());
        EXPECT_TRUE(records->recent.empty());
        const std::string report = errors.text();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;

        // The entry itself is moved aside, as it was: a link still points
        // where it did, and nothing it points to is touched.
        const std::vector<std::string> aside = filesStartingWith("records.json.bad-");
        ASSERT_EQ(aside.size(), 1u) << report;
        EXPECT_NE(report.find(aside.front()), std::string::npos) << report;
        const Entry after = entryAt(folder / aside.front());
        EXPECT_EQ(after.type, before.type);
        EXPECT_EQ(after.target, before.target);
        // Compared inside EXPECT_TRUE, so a failure does not print the bytes, which run to more
        // than 1 MiB in one case.
        EXPECT_TRUE(after.bytes == before.bytes) << "what was set aside is not the file as it was";
        // A plain exists follows links and would call a link to nothing absent. Taking the status
        // of the link itself shows whether the entry is really gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));

        const auto recorded = test::finishedWithin<RecordedGame>([store] { return store.add(game(20)); });
        ASSERT_TRUE(recorded.has_value()) << "the end of a game is still saving after 30 s";
        EXPECT_TRUE(recorded->newBest);
        EXPECT_TRUE(recorded->saved);
        // The save must leave a regular file of its own here, not something reached through a
        // link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        ASSERT_TRUE(store.load("game.tmj").best.has_value());
        EXPECT_EQ(store.load("game.tmj").best->seconds, 20);
        EXPECT_FALSE(fs::exists(elsewhere / "gone.json")) << "the save went through the old link";
        // The text is compared with the report from the load, so the save and the loads after it
        // may not add a line.
        EXPECT_EQ(errors.text(), report) << "the fresh record cost another line";
    }
}

TEST_F(RecordStoreTest, ALinkToARegularFileIsReadAndWrittenThroughAndStaysALink)
{
    const fs::path elsewhere = root / "synced" / "peaflare-records.json";
    fs::create_directories(elsewhere.parent_path());
    test::writeBytes(elsewhere, kGood);
    fs::create_directories(folder);
    // A relative target is resolved from the folder the link lies in, so this leads from peaflare
    // up to the root and into synced.
    fs::create_symlink("../synced/peaflare-records.json", file);
    const RecordStore store(file);

    test::CapturedFailures errors;
    const Records records = store.load("game.tmj");
    ASSERT_TRUE(records.best.has_value());
    EXPECT_EQ(records.best->seconds, 80);
    EXPECT_EQ(records.recent.size(), 1u);

    EXPECT_TRUE(store.add(game(20)).saved);
    ASSERT_TRUE(fs::is_symlink(file)) << "the save replaced the link with a file of its own";
    EXPECT_EQ(fs::read_symlink(file), "../synced/peaflare-records.json");
    // Read from the target directly, not through the link. The old one-list form has become levels
    // by now, with the 80 s game and the new 20 s one.
    const nlohmann::json saved = nlohmann::json::parse(test::fileBytes(elsewhere));
    EXPECT_EQ(saved["levels"]["game.tmj"]["recent"].size(), 2u) << "the link's target went stale";
    EXPECT_EQ(errors.text(), "");
    // Neither a temporary file nor a set-aside copy may stand beside the link after a good save.
    EXPECT_EQ(filesStartingWith("records.json"), std::vector<std::string> {"records.json"});

    // Bad entries behind the link: the copy goes beside the link, the rest back into the target.
    const std::string bad = threeLevels(R"({"best": )" + gameText("-5") + R"(, "recent": []})");
    test::writeBytes(elsewhere, bad);
    // With its only best bad and no games listed, the level stays in the book with nothing in it,
    // unlike a level whose records are not an object at all.
    EXPECT_EQ(summary(store.loadAll()), "game.tmj: best none, recent; gentle.tmj: best 90, recent 30 90; "
                                        "hard.tmj: best 45, recent 45; ");
    EXPECT_EQ(errors.lines().size(), 1u) << errors.text();
    ASSERT_TRUE(fs::is_symlink(file));
    const std::vector<std::string> aside = filesStartingWith("records.json.bad-");
    ASSERT_EQ(aside.size(), 1u);
    // What is set aside must hold the old bytes itself. A second link to the target would show the
    // mended file instead.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / aside.front())));
    EXPECT_EQ(test::fileBytes(folder / aside.front()), bad);
    // The emptied level is written back too, so all three are still in the target.
    EXPECT_EQ(nlohmann::json::parse(test::fileBytes(elsewhere))["levels"].size(), 3u);
    EXPECT_EQ(test::fileBytes(elsewhere).find("-5"), std::string::npos) << "the target still holds the bad entry";
}

TEST_F(RecordStoreTest, AFileThatMayNotBeReadIsSetAside)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permission bits say";
    fs::create_directories(folder);
    test::writeBytes(file, kGood);
    // Nobody may open the file now, but renaming it needs rights on the folder only, so it can
    // still be moved aside.
    fs::permissions(file, fs::perms::none);

    test::CapturedFailures errors;
    EXPECT_FALSE(RecordStore(file).load("game.tmj").best.has_value());
    EXPECT_NE(errors.text().find("set aside"), std::string::npos) << errors.text();
    EXPECT_EQ(filesStartingWith("records.json.bad-").size(), 1u);
}

TEST_F(RecordStoreTest, AFileWithBadEntriesThatCannotBeCopiedAsideIsKeptAsItIsAndItsGoodRecordsShown)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in a folder whatever its permission bits say";
    fs::create_directories(folder);
    const std::string bad = threeLevels(R"("none yet")");
    test::writeBytes(file, bad);
    // Read and search permission let the store open the file, but no new entry can be made beside
    // it, neither the copy nor a temporary file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const RecordStore store(file);

    test::CapturedFailures errors;
    EXPECT_EQ(summary(store.loadAll()), "gentle.tmj: best 90, recent 30 90; hard.tmj: best 45, recent 45; ");
    // The bad level and the failed copy are told together in one line, which the next two checks
    // take apart.
    ASSERT_EQ(errors.lines().size(), 1u) << errors.text();
    EXPECT_NE(errors.lines().front().find(R"(level "game.tmj")"), std::string::npos) << errors.text();
    EXPECT_NE(errors.lines().front().find("nor copy"), std::string::npos) << errors.text();
    // 60 s is below the best of 90 on this level, so newBest is false only if the good records
    // were read in spite of the failed copy.
    const RecordedGame recorded = store.add({60, "2026-12-19T08:00:00Z", "gentle.tmj"});
    EXPECT_FALSE(recorded.saved) << "the only whole copy of the file would be lost";
    EXPECT_FALSE(recorded.newBest) << "the good part was not read";
    // With no copy aside, the file holds the only trace of the bad entry, so add must leave it
    // byte for byte as it was.
    EXPECT_EQ(test::fileBytes(file), bad);
    EXPECT_TRUE(filesStartingWith("records.json.bad-").empty());
}

TEST_F(RecordStoreTest, AnUnwritableFolderCostsOneLinePerGameAndTheGameGoesOn)
{
    // A file where the data folder should be stops even root.
    test::writeBytes(folder, "not a folder");
    const RecordStore store(file);
    for (int played = 1; played <= 2; ++played) {
        // The capture is made anew for each game, so the count below is of one line per game and
        // not of both together.
        test::CapturedFailures errors;
        const RecordedGame recorded = store.add(game(30 * played));
        // Nothing could be saved, so the second game is measured against no record and is a new
        // best like the first.
        EXPECT_TRUE(recorded.newBest);
        EXPECT_FALSE(recorded.saved);
        ASSERT_TRUE(recorded.records.best.has_value());
        EXPECT_EQ(recorded.records.best->seconds, 30 * played);
        const std::string report = errors.text();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(file.string()), std::string::npos) << report;
    }
    // The file standing in the way must not be removed or overwritten to make room for the folder.
    EXPECT_EQ(test::fileBytes(folder), "not a folder");
}

TEST_F(RecordStoreTest, GamesEndingAtOnceLoseNoneOfTheirRecords)
{
    const int writers = 4;
    const int gamesEach = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        // The writers are processes and not threads, so they share no memory and the file is all
        // they have to agree through.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const RecordStore store(file);
            // Each game gets a number of its own: writer 0 plays 1 to 25 s, writer 3 plays 3001 to
            // 3025 s.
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

    test::CapturedFailures errors;
    const Records records = RecordStore(file).load("game.tmj");
    EXPECT_EQ(errors.text(), "");
    ASSERT_TRUE(records.best.has_value());
    // The longest game is 3 * 1000 + 25 = 3025 s, the last of one writer. Another writer saving
    // from a book read before it would wipe it out.
    EXPECT_EQ(records.best->seconds, (writers - 1) * 1000 + gamesEach);
    EXPECT_EQ(records.recent.size(), RecordStore::recentGames);
}

TEST_F(RecordStoreTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    const RecordStore store(file);
    // A file must exist before the first kill, so that each load in the loop has a best to find.
    store.add(game(1));
    // The fixed seed makes the engine give the same numbers in every run. The delays lie between 0
    // and 20 ms, to let a kill fall before, during or after a save.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int best = 1;
    int kills = 0;
    // Three seconds and twenty kills at least, and on until a save has finished
    // between kills, which a loaded machine's slow disk may take long to let happen.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(3);
    const auto deadline = start + std::chrono::seconds(120);
    // The deadline of 120 s overrides the other conditions, so a machine on which no save ever
    // finishes fails at the check after the loop and does not run on.
    while ((std::chrono::steady_clock::now() < until || kills < 20 || best == 1)
        && std::chrono::steady_clock::now() < deadline) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves without end and never leaves this loop by itself, so the parent may
        // insist below that a signal ended it.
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

        test::CapturedFailures errors;
        const Records records = store.load("game.tmj");
        // A file cut short by the kill would be reported and set aside, so silence means that the
        // load found whole JSON. Leftover temporary files are not checked here, since a killed
        // writer may well leave one.
        ASSERT_EQ(errors.text(), "") << "after kill " << kills;
        ASSERT_TRUE(filesStartingWith("records.json.bad-").empty()) << "after kill " << kills;
        ASSERT_TRUE(records.best.has_value()) << "after kill " << kills;
        // Equal if no save had finished before the kill, higher if one had. Anything lower would
        // mean that a finished save was lost.
        ASSERT_GE(records.best->seconds, best) << "after kill " << kills;
        ASSERT_FALSE(records.recent.empty());
        // Each game the child saves is longer than the last, so the newest is also the best. A
        // file that held one of the two without the other would fail here.
        EXPECT_EQ(records.recent.front(), *records.best);
        // The next child starts one above what survived, which keeps its saves new bests.
        best = records.best->seconds;
    }
    EXPECT_GT(best, 1) << "no save finished in " << kills << " runs";

    // The next save clears what the killed writers left half-written.
    store.add(game(best + 1));
    // The store clears such leftovers when it saves, so one completed add is needed before the
    // folder can be expected free of them.
    EXPECT_TRUE(filesStartingWith("records.json.tmp-").empty());
}

}
}
