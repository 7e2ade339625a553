/*
 * Checks the platform helpers on real Windows folders, file names and environment variables. The
 * tests built on the fixture each get a folder of their own, made before the body and deleted
 * after it, so they share no files. AtomicFile and SmallFile tell their outcome as text, where an
 * empty string is success, and the tests match a fragment or a prefix of a failure. Two small
 * readers then look at the disk itself, so a helper that reports success but leaves wrong bytes or
 * an extra file still fails.
 */
#include "platform/AtomicFile.hpp"
#include "platform/FolderLock.hpp"
#include "platform/GameFolder.hpp"
#include "platform/HomeFolder.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/RunLog.hpp"
#include "platform/SmallFile.hpp"
#include "platform/UserLanguages.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <shlobj.h>
#include <windows.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string just as an empty one does; namesIn tells the two apart.
std::string contentOf(const fs::path& file)
{
    // Binary mode, or the C++ library would turn "\r\n" into "\n" and hide a difference in the
    // bytes.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().u8string());
    // A directory is listed in no promised order, so the names are sorted before a test compares
    // them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

/// A fresh folder whose name has letters outside every Windows code page, as
/// a player's user name or unpacking place may have.
class WindowsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        folder = fs::temp_directory_path() / fs::u8path("peaflare Gärtner 花园 " + std::to_string(random()));
        // create_directories returns true only when it made something, so a folder left by an
        // earlier run under the same name stops the test here.
        ASSERT_TRUE(fs::create_directories(folder));
    }
    void TearDown() override
    {
        // With an error code the removal does not throw, so a file that is still open cannot fail
        // a test that has passed.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

TEST_F(WindowsFolderTest, AtomicWriteReplacesTheFileWholeAndLeavesNothingBeside)
{
    const fs::path file = folder / fs::u8path("réglages.json");
    // Each round writes over the one before: 12 bytes, then 300000, then none. The last would show
    // any tail left by the long content.
    for (const std::string& bytes : {std::string("{\"first\": 1}"), std::string(300000, 'x'), std::string()}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_EQ(AtomicFile::write(file, bytes), "");
        EXPECT_EQ(contentOf(file), bytes);
        // The exact listing also catches a temporary file left beside the target.
        EXPECT_EQ(namesIn(folder), std::vector<std::string> {"réglages.json"});
    }
}

TEST_F(WindowsFolderTest, AtomicWriteRefusesWhatItCannotReplaceAndKeepsIt)
{
    const fs::path inner = folder / "records.json";
    fs::create_directory(inner);
    // The first target exists but is a folder; the second lacks its parent folder. They fail for
    // different reasons, so each has its own fragment to look for.
    const struct {
        const char* name;
        fs::path file;
        const char* says;
    } cases[] = {
        {"a folder in the file's place", inner, "is a folder"},
        {"a folder that does not exist", folder / "missing" / "records.json", "cannot create a file in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string failure = AtomicFile::write(c.file, "{}");
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
    }
    EXPECT_TRUE(fs::is_directory(inner));
    // "missing" is not in the list either: a failed write must not make the parent folder.
    EXPECT_EQ(namesIn(folder), std::vector<std::string> {"records.json"});
}

TEST_F(WindowsFolderTest, CreateMakesOnlyANewFile)
{
    const fs::path copy = folder / fs::u8path("records.json.bad-2027 ü");
    ASSERT_EQ(AtomicFile::create(copy, "old"), "");
    EXPECT_EQ(contentOf(copy), "old");
    // The second call must report a failure and leave the first content alone, where
    // AtomicFile::write would replace it.
    EXPECT_NE(AtomicFile::create(copy, "new"), "");
    EXPECT_EQ(contentOf(copy), "old");
}

TEST_F(WindowsFolderTest, LeftoversOfAKilledWriteAreRemovedAndNothingElse)
{
    const fs::path file = folder / "settings.json";
    // Each stream is a temporary that closes at the end of its statement; Windows could refuse to
    // delete a file that is still open.
    std::ofstream(folder / "settings.json.tmp-77-1-5") << "half";
    std::ofstream(folder / "settings.json") << "whole";
    std::ofstream(folder / "records.json.tmp-77-1-5") << "another file's";
    AtomicFile::removeLeftovers(file);
    // Only the leftover that begins with the target's own name goes. The same suffix after
    // "records.json" stays, as that write belongs to another file.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string> {"records.json.tmp-77-1-5", "settings.json"}));
}

TEST_F(WindowsFolderTest, SmallFileTakesOnlyARegularFileOfASaneSize)
{
    std::ofstream(folder / fs::u8path("spiel stand ü.json"), std::ios::binary) << "{\"a\": 1}";
    std::ofstream(folder / "large.json", std::ios::binary) << std::string(2000, ' ');
    fs::create_directory(folder / "folder.json");
    // The large file has 2000 bytes against a limit of 1000. CONIN$ is a device name that Windows
    // resolves without any folder, so it has to be refused although no such file is on disk.
    const struct {
        const char* name;
        fs::path file;
        std::size_t limit;
        const char* problem;
        const char* bytes;
    } cases[] = {
        {"a file with a Unicode name", folder / fs::u8path("spiel stand ü.json"), 100, "", "{\"a\": 1}"},
        {"a file over the limit", folder / "large.json", 1000, "it is larger than 1000 bytes", ""},
        {"a folder", folder / "folder.json", 1000, "it is a folder", ""},
        {"nothing", folder / "missing.json", 1000, "cannot open it: ", ""},
        {"the console device", fs::path(L"CONIN$"), 1000, "cannot open it: ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the last check proves that a failed read empties the string and
        // does not merely leave it alone.
        std::string bytes = "left from before";
        const std::string problem = SmallFile::read(c.file, bytes, c.limit);
        // Success is compared whole, a failure only by its beginning, because system text may
        // follow "cannot open it: ".
        if (std::string(c.problem).empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.compare(0, std::string(c.problem).size(), c.problem), 0) << problem;
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST_F(WindowsFolderTest, FolderLockIsHeldByOneAtATime)
{
    // A short wait keeps the refusals expected below from slowing the test.
    const auto patience = std::chrono::milliseconds(50);
    {
        const FolderLock first(folder);
        ASSERT_TRUE(first.isHeld()) << first.getError();
        const FolderLock second(folder, patience);
        EXPECT_FALSE(second.isHeld());
        EXPECT_NE(second.getError().find("another program holds the lock"), std::string::npos) << second.getError();
    }
    // Both earlier locks ended with the block above, so this one can be had only if the first let
    // go when it was destroyed.
    const FolderLock after(folder, patience);
    EXPECT_TRUE(after.isHeld()) << after.getError();

    const FolderLock nowhere(folder / "missing", patience);
    EXPECT_FALSE(nowhere.isHeld());
    EXPECT_NE(nowhere.getError().find("cannot open the folder"), std::string::npos) << nowhere.getError();
}

TEST(WindowsHomeFolder, SettingsAndRecordsLiveInTheRoamingAppData)
{
    wchar_t* found = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &found)));
    // The shell allocates the text and the caller must free it, so the path takes its copy before
    // CoTaskMemFree.
    const fs::path appData(found);
    CoTaskMemFree(found);
    const test::ScopedEnvironment noData("XDG_DATA_HOME", nullptr);
    const test::ScopedEnvironment noConfig("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(HomeFolder::dataFolder(), appData / "Peaflare");
    EXPECT_EQ(HomeFolder::configFolder(), appData / "Peaflare");
    const auto home = HomeFolder::find();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->is_absolute());
}

TEST(WindowsHomeFolder, AnAbsoluteXdgFolderTakesTheGameElsewhereARelativeOneDoesNot)
{
    const fs::path elsewhere = fs::temp_directory_path() / fs::u8path("Spieler ü");
    const test::ScopedEnvironment data("XDG_DATA_HOME", elsewhere.u8string().c_str());
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(HomeFolder::dataFolder(), elsewhere / "peaflare");
    // The result is dereferenced next, so an empty one has to stop the test here.
    ASSERT_TRUE(HomeFolder::configFolder());
    // The capital letter tells that the relative value was passed over: under an XDG folder the
    // name is "peaflare".
    EXPECT_EQ(HomeFolder::configFolder()->filename(), "Peaflare");
}

TEST_F(WindowsFolderTest, TheGameFindsItsDataBesideTheExe)
{
    fs::create_directories(folder / "Engine" / "Assets");
    const GameFolder::Search search = GameFolder::find(folder / "peaflare.exe", "");
    ASSERT_TRUE(search.found);
    // No "bin" folder is made here. It is only the starting point for asset names that climb out
    // of it, which is why the resolved path lies directly under the test folder.
    EXPECT_EQ(search.folder, folder / "bin");
    EXPECT_EQ(fs::u8path(GameFolder::resolve(search.folder, GameFolder::asset("x.png"))),
        folder / "Engine" / "Assets" / "x.png");
}

TEST(WindowsGameFolder, TheRunningProgramIsFoundByItsOwnName)
{
    const fs::path self = GameFolder::executable(nullptr);
    EXPECT_TRUE(fs::is_regular_file(self)) << self.u8string();
    EXPECT_EQ(self.extension(), ".exe");
}

TEST(WindowsUserLanguages, WindowsNamesBecomeALanguageList)
{
    // The lengths are given because the names contain zeros, at which a plain literal would be
    // cut. "de-DE" and "en-US" with one zero after the first and two at the end make 5 + 1 + 5 + 2
    // = 13. The script part is dropped: "zh-Hans-CN" becomes "zh_CN".
    const struct {
        std::wstring names;
        const char* list;
    } cases[] = {
        {std::wstring(L"de-DE\0en-US\0\0", 13), "de_DE:en_US"},
        {std::wstring(L"zh-Hans-CN\0\0", 12), "zh_CN"},
        {std::wstring(L"zh-Hant-TW\0pt-BR\0\0", 18), "zh_TW:pt_BR"},
        {std::wstring(L"fr\0\0", 4), "fr"},
        {std::wstring(L"\0\0", 2), ""},
        {std::wstring(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(UserLanguages::fromWindowsNames(c.names), c.list);
    }
}

TEST(WindowsNarrowNames, ANarrowNameIsReadAsUtf8)
{
    const struct {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"plain/ascii.png", L"plain/ascii.png"},
        {"G\xc3\xa4rtner", L"G\u00e4rtner"},
        {"\xe8\x8a\xb1\xe5\x9b\xad", L"\u82b1\u56ed"},
        {"rose \xf0\x9f\x8c\xb9", L"rose \ufffd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(fs::path(std::string(c.utf8)).wstring(), c.wide);
    }
    // In order: a lead byte alone, a character cut short, a lead byte followed by a plain "(", an
    // overlong "/", and a surrogate half, U+D800. None is valid UTF-8, so each must throw and not
    // become some other name.
    for (const char* broken : {"\xc3", "\xe8\x8a", "\xc3(", "\xc0\xaf", "\xed\xa0\x80"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(fs::path(std::string(broken)), fs::filesystem_error);
    }
}

TEST_F(WindowsFolderTest, AFileNamedInUtf8TextIsFoundThroughEveryWay)
{
    const fs::path file = folder / fs::u8path("花园.json");
    ASSERT_EQ(AtomicFile::write(file, "{}"), "");
    const std::string narrow = file.u8string();
    EXPECT_TRUE(fs::is_regular_file(narrow));
    std::string bytes;
    EXPECT_EQ(SmallFile::read(narrow, bytes), "");
    EXPECT_EQ(bytes, "{}");
    // The C library converts names by itself, apart from std::filesystem, so it can fail where the
    // checks above pass.
    std::FILE* const opened = std::fopen(narrow.c_str(), "rb");
    EXPECT_NE(opened, nullptr) << "the C library's names are not UTF-8: is the manifest in the program?";
    if (opened)
        std::fclose(opened);
}

TEST_F(WindowsFolderTest, TheRunLogKeepsTheLastRunsLinesOnly)
{
    const fs::path log = folder / "log" / "peaflare.log";
    // The sink is global to the process; the previous one is put back below so that later tests
    // report as before.
    const FailureSink before = setFailureSink(nullptr);
    RunLog::start(log);
    reportFailure("first run", "a line");
    // Starting again on the same path must drop the first run's line, while the two reports that
    // follow are both kept, in order.
    RunLog::start(log);
    reportFailure("second run", "its line");
    reportFailure("second run", "and another");
    setFailureSink(before);
    EXPECT_EQ(contentOf(log), "second run: its line\nsecond run: and another\n");
}

}
}
