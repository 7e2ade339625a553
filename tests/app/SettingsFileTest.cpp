/*
 * Runs real loads and saves in a temporary folder and checks the settings returned, the lines
 * written to std::cerr and the files left behind. The fixture gives each test a folder of its own.
 * A saved file is usually read back through a new SettingsFile, which knows only what is on disk,
 * while tests of remembered state keep one instance across several calls. Loading is driven by the
 * table kFiles; separate tests cover saving, two instances on one file, a held lock, the choice of
 * folder and writers killed midway. std::cerr has to be captured before the call whose lines are
 * checked.
 */
#include "app/SettingsFile.hpp"
#include "platform/FolderLock.hpp"
#include "platform/SmallFile.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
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

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened or read
// gives an empty string, just as an empty file does.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next line of a test can already read the bytes. An existing file is truncated first.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::size_t lineCount(const std::string& text)
{
    // Counts line ends, so a last line without its newline is not counted.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

/// A fresh settings folder, removed at the end.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "peaflare-settings-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so root may only be taken from
        // pattern after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder = root / "peaflare";
        file = folder / "settings.json";
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root, ignored);
    }

    std::vector<std::string> filesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a starts-with test.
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
    // Shown through SCOPED_TRACE, so that a failure in the shared loop tells which case it belongs
    // to.
    const char* name;
    /// Makes the file; null leaves it missing.
    std::function<void(const fs::path&)> make;
    /// The defaults as this file changes them.
    std::function<void(Settings&)> expected;
    /// The keys the report lines name, one line each.
    std::vector<std::string> refused;
    // True when the whole file is refused: it is renamed to a name starting with
    // settings.json.bad- and exactly one line is reported. The list of refused keys is not looked
    // at in that case.
    bool setAside;
    /// What the other lines say, one line each.
    std::vector<std::string> alsoSaid = {};
};

/// `inner` within `levels` of `open` ... `close`.
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int levels)
{
    // With levels 2, "[" and "]" around "1" give "[[1]]". With levels 0 only the inner text is
    // left. The brackets are appended in loops, so the helper itself does not recurse however deep
    // the text gets.
    std::string text;
    text.reserve((open.size() + close.size()) * static_cast<std::size_t>(levels) + inner.size());
    for (int n = 0; n < levels; ++n)
        text += open;
    text += inner;
    for (int n = 0; n < levels; ++n)
        text += close;
    return text;
}

// Far beyond the limit of 64, so a reader that recursed once per level before checking the depth
// would need 100000 nested calls.
constexpr int kHostileDepth = 100000;
// Stops before the name of the file set aside, which the test looks up in the folder. It must stay
// above kFiles, whose entries copy it while they are being initialized.
const std::string kTooDeep = "it nests deeper than 64 levels; set aside as ";

const auto kAsDefaults = [](Settings&) {};

// Each entry states the complete outcome of one load. For a file that is not set aside the number
// of reported lines must match the entry exactly, so a new message in the loader needs its place
// in refused or alsoSaid here.
const std::vector<FileCase> kFiles = {
    {"missing", nullptr, kAsDefaults, {}, false},
    {"empty", [](const fs::path& f) { writeFile(f, ""); }, kAsDefaults, {}, true,
        {"it is not valid JSON; set aside as "}},
    {"garbage", [](const fs::path& f) { writeFile(f, "{\"musicVolume\": 20,\x01 oops"); }, kAsDefaults, {}, true},
    {"not an object", [](const fs::path& f) { writeFile(f, "[{\"musicVolume\": 20}]"); }, kAsDefaults, {}, true,
        {"it does not hold one JSON object; set aside as "}},
    {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, kAsDefaults, {}, true,
        {"it is a folder; set aside as "}},
    // A regular file of size 0 whose first read fails.
    {"a read that fails", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }, kAsDefaults, {}, true,
        {": cannot read it: Input/output error; set aside as "}},
    {"a setting nested too deep",
        [](const fs::path& f) { writeFile(f, "{\"musicVolume\":" + nested("[", "", "]", kHostileDepth) + "}"); },
        kAsDefaults, {}, true, {kTooDeep}},
    {"bindings nested too deep",
        [](const fs::path& f) { writeFile(f, "{\"keys\":" + nested("{\"a\":", "1", "}", kHostileDepth) + "}"); },
        kAsDefaults, {}, true, {kTooDeep}},
    {"an unknown key nested too deep",
        [](const fs::path& f) {
            // The valid "muted" is lost too: excessive depth condemns the whole file, even when it
            // sits under a key that is not a setting.
            writeFile(f, "{\"muted\": true, \"sparkles\":" + nested("[", "", "]", kHostileDepth) + "}");
        },
        kAsDefaults, {}, true, {kTooDeep}},
    {"as deep as a file may be",
        [](const fs::path& f) { writeFile(f, "{\"keys\":" + nested("{\"a\":", "1", "}", 63) + "}"); },
        [](Settings& s) { s.keys = json::parse(nested("{\"a\":", "1", "}", 63)); }, {}, false},
    {"every key set",
        [](const fs::path& f) {
            // The bindings are expected back as the JSON they were, whether an action holds a
            // list, as in "keys", or a bare string, as in "pad".
            writeFile(f, R"({"musicVolume": 0, "effectsVolume": 35, "muted": true, "fullscreen": false,
                "windowSize": [800, 600], "holdToPet": false, "holdToRefill": false, "language": "de",
                "keys": {"pet": ["F"]}, "pad": {"pet": "x"}, "hints": false, "hintsSeen": ["water", "pet"],
                "reducedMotion": true, "captions": true, "pace": 75, "textSize": "largest"})");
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
            // The JSON library reads a braced list of pairs that start with a string as an object,
            // so this is {"pet": ["F"]}.
            s.keys = {{"pet", {"F"}}};
            s.pad = {{"pet", "x"}};
            s.hints = false;
            s.hintsSeen = {"water", "pet"};
            s.reducedMotion = true;
            s.captions = true;
            s.pace = 75;
            s.textSize = TextSize::Largest;
        },
        {}, false},
    {"each pace the options offer",
        [](const fs::path& f) { writeFile(f, R"({"pace": 50})"); }, [](Settings& s) { s.pace = 50; }, {}, false},
    {"paces the options do not offer",
        [](const fs::path& f) { writeFile(f, R"({"pace": 60, "muted": true})"); }, [](Settings& s) { s.muted = true; },
        {}, false, {R"("pace" should be 50, 75 or 100, not 60; using 100)"}},
    {"each text size",
        [](const fs::path& f) { writeFile(f, R"({"textSize": "large", "muted": true})"); },
        [](Settings& s) {
            s.textSize = TextSize::Large;
            s.muted = true;
        },
        {}, false},
    {"text sizes that are not one of the three",
        [](const fs::path& f) { writeFile(f, R"({"textSize": "Large", "muted": true})"); },
        [](Settings& s) { s.muted = true; }, {"textSize"}, false},
    {"a text size as a number",
        [](const fs::path& f) { writeFile(f, R"({"textSize": 1.5, "hints": false})"); },
        [](Settings& s) { s.hints = false; }, {"textSize"}, false},
    {"wrong types",
        [](const fs::path& f) {
            // Eleven values are refused and three kept. 1 does not pass for true, null does not
            // pass for an object, and one wrong element costs the whole list: "water" is lost
            // along with the 2.
            writeFile(f, R"({"musicVolume": "loud", "effectsVolume": 40, "muted": 1, "fullscreen": "no",
                "windowSize": [800], "keys": ["W"], "pad": null, "language": 5, "hints": false,
                "hintsSeen": ["water", 2], "holdToPet": false, "reducedMotion": "yes", "captions": 1, "pace": "slow"})");
        },
        [](Settings& s) {
            s.effectsVolume = 40;
            s.hints = false;
            s.holdToPet = false;
        },
        {"musicVolume", "muted", "fullscreen", "windowSize", "keys", "pad", "language", "hintsSeen", "reducedMotion",
            "captions", "pace"},
        false},
    {"out of range",
        [](const fs::path& f) {
            // 101 and -1 lie just outside the volumes' range of 0 to 100. The width of 10 costs
            // the whole window size, although 600 is accepted as a height elsewhere in this table.
            writeFile(f, R"({"musicVolume": 101, "effectsVolume": -1, "windowSize": [10, 600], "muted": true,
                "holdToRefill": false, "pace": 0})");
        },
        [](Settings& s) {
            s.muted = true;
            s.holdToRefill = false;
        },
        {"musicVolume", "effectsVolume", "windowSize", "pace"}, false},
    {"numbers that are not whole or too large",
        [](const fs::path& f) {
            // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if
            // narrowed to a signed type; 99999999999 cut to 32 bits would be 1215752191, which is
            // positive and looks plausible. The checks therefore have to come before any
            // narrowing. 75.0 is refused although it equals an offered pace, because it is written
            // as a fraction.
            writeFile(f, R"({"musicVolume": 50.5, "effectsVolume": 18446744073709551615,
                "windowSize": [1280, 99999999999], "pace": 75.0})");
        },
        kAsDefaults, {"musicVolume", "effectsVolume", "windowSize", "pace"}, false},
    {"unknown keys",
        [](const fs::path& f) { writeFile(f, R"({"musicVolume": 20, "sparkles": {"level": 3}, "zoom": 2})"); },
        [](Settings& s) {
            // Unknown keys are carried along in silence, since both lists of expected lines are
            // empty, and a later save can write them back.
            s.musicVolume = 20;
            s.unknownKeys = {{"sparkles", {{"level", 3}}}, {"zoom", 2}};
        },
        {}, false},
    {"numbers beyond a double",
        [](const fs::path& f) {
            // The JSON library normally rejects a whole text over a number too large for a double,
            // yet here such a number may only cost its own key. Too small is no error: 1e-400 and
            // 0.0000000001e-399 both round to 0.0 and are kept.
            writeFile(f, R"({"musicVolume": 1e400, "effectsVolume": 30, "windowSize": [-1E400, 600],
                "muted": true, "sparkles": 1e+999, "zoom": 1e-400, "tiny": 0.0000000001e-399})");
        },
        [](Settings& s) {
            s.effectsVolume = 30;
            s.muted = true;
            s.unknownKeys = {{"zoom", 0.0}, {"tiny", 0.0}};
        },
        {"musicVolume", "windowSize"}, false,
        {R"("sparkles" is not a setting of this version and too large, too deep or unreadable to keep; dropped)"}},
    {"half a UTF-16 pair",
        [](const fs::path& f) {
            writeFile(f, R"({"language": "\ud800", "hintsSeen": ["water", "\udc00"], "keys": {"pet": ["F"]},
                "pad": {"pet": ["\ud800\u0041"]}, "hints": false, "zoom": "\ud83c\udf31 \\ud800"})");
        },
        [](Settings& s) {
            s.keys = {{"pet", {"F"}}};
            s.hints = false;
            // The pair joins to U+1F331, which is these four bytes in UTF-8.
            s.unknownKeys = {{"zoom", "\xf0\x9f\x8c\xb1 \\ud800"}};
        },
        {"language", "hintsSeen", "pad"}, false},
    {"values too large to write back",
        [](const fs::path& f) {
            // At 70000 characters, each value that holds this string is over the limit of 65536
            // bytes. The four keys fall back separately, each with its own line, and "muted" still
            // counts.
            const json big = std::string(70000, 'x');
            writeFile(f, json({{"keys", {{"pet", {big}}}}, {"pad", {{"pet", big}}}, {"language", big},
                                  {"hintsSeen", {big}}, {"muted", true}})
                             .dump());
        },
        [](Settings& s) { s.muted = true; }, {}, false,
        {R"("keys" is larger than 65536 bytes; using the default bindings)",
            R"("pad" is larger than 65536 bytes; using the default bindings)",
            R"("language" is larger than 65536 bytes; using the system's)",
            R"("hintsSeen" is larger than 65536 bytes; using none)"}},
    {"unknown keys too large or too deep to keep",
        [](const fs::path& f) {
            // Brackets the depth limit for keeping an unknown key: 16 levels stay, 17 go.
            // "deepest" makes the file 61 levels deep, still within the 64 a file may have, so
            // only the key is dropped. The three dropped keys share one line.
            writeFile(f, R"({"zoom": 2, "big": ")" + std::string(20000, 'x') + R"(", "deep": )"
                    + nested("[", "", "]", 17) + R"(, "deepest": )" + nested("{\"a\":", "1", "}", 60)
                    + R"(, "shallow": )" + nested("[", "", "]", 16) + "}");
        },
        [](Settings& s) { s.unknownKeys = {{"zoom", 2}, {"shallow", json::parse(nested("[", "", "]", 16))}}; },
        {}, false,
        {R"("big", "deep", "deepest" are not settings of this version and too large, too deep or unreadable to keep; dropped)"}},
};

TEST_F(SettingsFileTest, EachFileGivesTheSettingsItHoldsAndABadValueOnlyCostsItself)
{
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        // Also clears what the previous case set aside, as the count of such files below has to
        // start from zero.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.make)
            c.make(file);
        // is_regular_file follows links, so the link to /proc/self/mem counts as a file here;
        // reading it fails and gives "", the same before and after the load. A missing file and a
        // folder give "" without being read.
        const std::string before = c.make && fs::is_regular_file(file) ? contents(file) : "";

        test::CaptureStream errors(std::cerr);
        SettingsFile settingsFile(folder);
        const Settings loaded = settingsFile.load();
        // Starts from the defaults and applies only the case's changes, so a key the case does not
        // mention is checked to have kept its default.
        Settings expected;
        c.expected(expected);
        EXPECT_TRUE(loaded == expected) << "musicVolume " << loaded.musicVolume << ", keys " << loaded.keys.dump();

        const std::string report = errors.text();
        const std::vector<std::string> aside = filesStartingWith("settings.json.bad-");
        for (const std::string& line : c.alsoSaid)
            EXPECT_NE(report.find(line), std::string::npos) << line << " in: " << report;
        if (c.setAside) {
            // A refused file gets this one line only, with no complaints about single values in
            // it.
            EXPECT_EQ(lineCount(report), 1u) << report;
            // Has to be fatal, because the checks below use aside.front().
            ASSERT_EQ(aside.size(), 1u) << report;
            EXPECT_NE(report.find(file.string()), std::string::npos) << report;
            EXPECT_NE(report.find(aside.front() + ", using the default settings\n"), std::string::npos)
                << "the line does not say where it went: " << report;
            EXPECT_EQ(report.find("cannot read it ("), std::string::npos) << "the line says it twice: " << report;
            if (fs::is_regular_file(folder / aside.front())) {
                EXPECT_EQ(contents(folder / aside.front()), before) << "what was set aside is not the file as it was";
            }
            // symlink_status looks at the link itself. It is the link that must have been moved
            // away, whatever its target is.
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        } else {
            EXPECT_TRUE(aside.empty());
            // Each refused key and each other message takes exactly one line, so an unexpected
            // extra line fails here even though its text is never compared.
            EXPECT_EQ(lineCount(report), c.refused.size() + c.alsoSaid.size()) << report;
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
        // Swallows the line about "effectsVolume", which this test does not check, and ends before
        // the save.
        test::CaptureStream errors(std::cerr);
        settings = settingsFile.load();
    }
    settings.muted = true;
    settings.textSize = TextSize::Large;
    ASSERT_TRUE(settingsFile.save(settings));

    const json saved = json::parse(contents(file));
    EXPECT_EQ(saved["sparkles"], json({{"level", 3}}));
    EXPECT_EQ(saved["zoom"], json({1, 2}));
    EXPECT_EQ(saved["musicVolume"], 30);
    // The refused "half" was replaced by the default on loading, and the save writes that default,
    // so the complaint does not come back on the next start.
    EXPECT_EQ(saved["effectsVolume"], 100);
    EXPECT_EQ(saved["muted"], true);
    // The file never held a window size. A save writes settings that were absent as well, with
    // their current values.
    EXPECT_EQ(saved["windowSize"], json({1280, 720}));
    EXPECT_EQ(saved["keys"], json::object());
    EXPECT_EQ(saved["textSize"], "large");

    test::CaptureStream errors(std::cerr);
    EXPECT_TRUE(SettingsFile(folder).load() == settings) << "what was saved does not read back the same";
    EXPECT_EQ(errors.text(), "");
    // A finished save leaves no temporary file behind.
    EXPECT_TRUE(filesStartingWith("settings.json.tmp-").empty());
}

TEST_F(SettingsFileTest, WhatASaveWritesOfAHostileFileALoadReadsAgainWhole)
{
    // Numbers written short that the library writes long ("1E15" as "1000000000000000.0"), values
    // nested as deep as a file may be, and more unknown keys than are kept: each file is as large as
    // a load takes.
    const auto filled = [](const std::function<std::string(int)>& member) {
        std::string text = "{\"muted\": false";
        for (int n = 0;; ++n) {
            const std::string next = "," + member(n);
            // The 1 is room for the closing brace. The text therefore ends at or below the limit
            // and stops at the first member that would not fit.
            if (text.size() + next.size() + 1 > SmallFile::sizeLimit)
                break;
            text += next;
        }
        return text + "}";
    };
    // 3000 numbers take 15001 bytes in this spelling, but 57001 in the long one: 3000 times 18
    // digits and signs, 2999 commas and 2 brackets. That puts a value near its limit of 65536
    // bytes only once it is written back.
    const auto manyShortNumbers = [](int count) {
        std::string list = "[1E15";
        for (int n = 1; n < count; ++n)
            list += ",1E15";
        return list + "]";
    };
    struct HostileCase {
        const char* name;
        std::string text;
    };
    const std::vector<HostileCase> cases {
        {"short numbers everywhere",
            filled([&](int n) {
                const std::string list = manyShortNumbers(3000);
                // The first two members are bindings and get the long lists. From the third on
                // they are unknown keys with 100 numbers each, about 1900 bytes once written long.
                return n == 0 ? "\"keys\": {\"pet\": " + list + "}" : n == 1 ? "\"pad\": {\"pet\": " + list + "}"
                    : "\"k" + std::to_string(n) + "\": " + manyShortNumbers(100);
            })},
        {"deep values", filled([](int n) {
             // 62 objects, the list inside them and the file's own object make exactly 64 levels,
             // the deepest a load accepts.
             return (n == 0 ? std::string("\"keys\"") : "\"k" + std::to_string(n) + "\"") + ": "
                 + nested("{\"a\":", "[1E15,1E15]", "}", 62);
         })},
        {"many small unknown keys", filled([](int n) { return "\"k" + std::to_string(n) + "\": 1E15"; })},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_LE(c.text.size(), SmallFile::sizeLimit);
        writeFile(file, c.text);
        SettingsFile settingsFile(folder);
        Settings settings;
        {
            test::CaptureStream errors(std::cerr);
            settings = settingsFile.load();
            // However many unknown keys are dropped, they must not cost a line each.
            EXPECT_LE(lineCount(errors.text()), 3u) << errors.text();
        }
        // Without this check a load that set the file aside would return defaults, and the rest of
        // the case would pass without testing anything.
        ASSERT_TRUE(filesStartingWith("settings.json.bad-").empty()) << "the hostile file itself was refused";
        settings.muted = true;
        ASSERT_TRUE(settingsFile.save(settings));
        // The written form has to fit as well, or the program could not load its own file again.
        EXPECT_LT(fs::file_size(file), SmallFile::sizeLimit);

        test::CaptureStream errors(std::cerr);
        EXPECT_TRUE(SettingsFile(folder).load() == settings) << "what was saved does not read back the same";
        EXPECT_EQ(errors.text(), "");
        EXPECT_TRUE(filesStartingWith("settings.json.bad-").empty());
    }

    // The last case's saved file is still in place; the save refused below must leave it
    // untouched.
    const std::string before = contents(file);
    Settings tooMuch;
    // The characters alone come within 64 bytes of the limit, and the quotes and commas around the
    // strings carry the total past it.
    tooMuch.hintsSeen.assign(SmallFile::sizeLimit / 64, std::string(64, 'h'));
    SettingsFile settingsFile(folder);
    test::CaptureStream errors(std::cerr);
    EXPECT_FALSE(settingsFile.save(tooMuch));
    EXPECT_EQ(errors.text(), file.string() + ": could not save the settings (they would take more than "
            + std::to_string(SmallFile::sizeLimit) + " bytes); playing on with them\n");
    EXPECT_EQ(contents(file), before);
}

TEST_F(SettingsFileTest, TwoGamesAtOnceEachWriteOnlyWhatTheyChanged)
{
    writeFile(file, R"({"musicVolume": 80, "sparkles": 1})");
    SettingsFile first(folder);
    SettingsFile second(folder);
    // Both load before either saves, so each starts from the same picture and then holds outdated
    // values for what the other changes.
    Settings firstSees = first.load();
    Settings secondSees = second.load();

    firstSees.muted = true;
    ASSERT_TRUE(first.save(firstSees));
    secondSees.musicVolume = 40;
    secondSees.keys = {{"pet", {"F"}}};
    // secondSees still has muted as false. Writing all of it would undo the first game's change,
    // so a save has to compare with what its own instance last knew and write only the
    // differences.
    ASSERT_TRUE(second.save(secondSees));
    // A newer version's game writes one of its own, and drops one.
    json newer = json::parse(contents(file));
    newer["zoom"] = 2;
    newer.erase("sparkles");
    writeFile(file, newer.dump());
    // By now firstSees has the old volume of 80, still has "sparkles" and lacks "zoom". None of
    // that may reach the file, because the first game changed only fullscreen.
    firstSees.fullscreen = false;
    ASSERT_TRUE(first.save(firstSees));
    secondSees.holdToPet = false;
    ASSERT_TRUE(second.save(secondSees));

    test::CaptureStream errors(std::cerr);
    Settings stored = SettingsFile(folder).load();
    EXPECT_TRUE(stored.muted) << "the first game's change is lost";
    EXPECT_FALSE(stored.fullscreen);
    EXPECT_EQ(stored.musicVolume, 40) << "the second game's change is lost";
    EXPECT_EQ(stored.keys, json({{"pet", {"F"}}}));
    EXPECT_FALSE(stored.holdToPet);
    EXPECT_EQ(stored.unknownKeys, json({{"zoom", 2}})) << "what a newer version wrote is lost";

    // This tells whether a save updates what the instance remembers. Compared with the values
    // first loaded, false would look unchanged and be skipped; compared with the last save, which
    // stored true, it is a change.
    firstSees.muted = false;
    ASSERT_TRUE(first.save(firstSees));
    stored = SettingsFile(folder).load();
    EXPECT_FALSE(stored.muted);
    EXPECT_EQ(stored.musicVolume, 40);
    EXPECT_FALSE(stored.holdToPet);
    // Checked before the broken file is written below, so the lines that may cost are not counted.
    EXPECT_EQ(errors.text(), "");

    // A file that cannot be read by now is replaced whole, as without another game.
    writeFile(file, "{oops");
    secondSees.hints = false;
    ASSERT_TRUE(second.save(secondSees));
    EXPECT_TRUE(SettingsFile(folder).load() == secondSees);
}

TEST_F(SettingsFileTest, ALockHeldByAnotherProgramDelaysTheLoadAndASaveOnlyBriefly)
{
    writeFile(file, R"({"musicVolume": 30})");
    // Stands in for another program, which works because two FolderLock objects on one folder
    // exclude each other even within one process. The pointer lets the test release the lock at a
    // chosen moment.
    auto held = std::make_unique<FolderLock>(folder);
    ASSERT_TRUE(held->isHeld()) << held->getError();
    const std::string heldBy = "another program holds the lock on the folder " + folder.string();
    // Each wait is left behind after its deadline, and lets go of the lock, so that a hang fails the test.
    const auto within = [&](auto work) {
        auto done = test::finishedWithin<decltype(work())>(work, std::chrono::seconds(120));
        if (!done)
            held.reset();
        return done;
    };
    // Shared, and captured by value below, because work left behind after its deadline may still
    // be running when the test has returned.
    auto settingsFile = std::make_shared<SettingsFile>(folder);
    Settings next;
    {
        test::CaptureStream errors(std::cerr);
        const auto loaded = within([settingsFile] { return settingsFile->load(); });
        ASSERT_TRUE(loaded) << "the load waits for as long as the lock is held";
        EXPECT_EQ(loaded->musicVolume, 30);
        // A load goes on without the lock and says so. A save, further down, gives up instead.
        EXPECT_EQ(errors.text(), file.string() + ": " + heldBy + "; reading it without the lock\n");
        next = *loaded;
    }
    next.muted = true;
    {
        test::CaptureStream errors(std::cerr);
        const auto saved = within([settingsFile, next] { return settingsFile->save(next); });
        ASSERT_TRUE(saved) << "the save waits for as long as the lock is held";
        EXPECT_FALSE(*saved);
        EXPECT_EQ(errors.text(),
            file.string() + ": could not save the settings (" + heldBy + "); playing on with them\n");
        EXPECT_EQ(contents(file), R"({"musicVolume": 30})") << "the file changed without the lock";
    }
    held.reset();
    next.effectsVolume = 20;
    // The failed save must not have been remembered as stored. Otherwise only effectsVolume would
    // differ now, and muted would never reach the file.
    ASSERT_TRUE(settingsFile->save(next)) << "a later change did not save";
    const Settings stored = SettingsFile(folder).load();
    EXPECT_TRUE(stored.muted) << "the change that could not be saved was lost";
    EXPECT_EQ(stored.effectsVolume, 20);
    EXPECT_EQ(stored.musicVolume, 30);
}

TEST_F(SettingsFileTest, ASaveMakesTheFolderAndAFailedOneCostsOneLineUntilOneSucceeds)
{
    Settings settings;
    settings.musicVolume = 10;
    // Two levels are missing here. The load below uses a separate instance, so the 10 it finds
    // must have come from disk.
    ASSERT_TRUE(SettingsFile(folder / "deeper" / "still").save(settings));
    EXPECT_EQ(SettingsFile(folder / "deeper" / "still").load().musicVolume, 10);

    // A file where the folder should be: no folder can be made there, whoever runs the test.
    writeFile(root / "in-the-way", "");
    SettingsFile blocked(root / "in-the-way" / "peaflare");
    test::CaptureStream errors(std::cerr);
    EXPECT_FALSE(blocked.save(settings));
    EXPECT_FALSE(blocked.save(settings));
    // Both failures come from the same instance, and the second one is silent.
    EXPECT_EQ(lineCount(errors.text()), 1u) << errors.text();
    EXPECT_NE(errors.text().find("could not save the settings"), std::string::npos) << errors.text();

    // With an empty folder path there is no file at all: saving fails and loading gives the
    // defaults.
    SettingsFile none({});
    EXPECT_TRUE(none.path().empty());
    EXPECT_FALSE(none.save(settings));
    EXPECT_TRUE(none.load() == Settings());
}

TEST_F(SettingsFileTest, TheFolderIsTheConfigHomesOrTheHomesDotConfig)
{
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr) << "the tests need a password entry for their user";
    // Copied at once, because getpwuid returns storage that a later lookup may overwrite.
    const std::string fromPasswd = fs::path(user->pw_dir) / ".config/peaflare";
    struct Case {
        const char* configHome;
        const char* home;
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME wins, even without HOME. Unset, empty or relative, it is passed
    // over for HOME, and when HOME is unset or relative too, the user's password entry decides.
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
    // Never changed by the writers, so it has to survive each kill. Its 4000 characters make the
    // file longer while staying small enough to be kept as an unknown key.
    first.unknownKeys = {{"fromANewerVersion", std::string(4000, 'x')}};
    ASSERT_TRUE(SettingsFile(folder).save(first));
    // The fixed seed repeats the same series of delays, though where a kill lands still depends on
    // the machine.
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
        // The child never leaves this loop, so it cannot run on into the rest of the test; only
        // the signal ends it.
        if (child == 0) {
            SettingsFile writer(folder);
            Settings next = first;
            for (int n = 0;; ++n) {
                // Ties two values together so that a mix of two saves shows. For n = 173 the
                // volume is 73 and there are 23 hints, and 73 % 50 is 23.
                next.musicVolume = n % 100;
                next.hintsSeen.assign(static_cast<std::size_t>(n % 50), "a hint seen");
                writer.save(next);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is gone before the file is read, and leaves no zombie
        // behind on each round.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        test::CaptureStream errors(std::cerr);
        const Settings read = SettingsFile(folder).load();
        // No line at all is allowed, so a lock left by the killed writer must not get in the way
        // of this load either.
        ASSERT_EQ(errors.text(), "") << "after kill " << kills;
        ASSERT_TRUE(filesStartingWith("settings.json.bad-").empty()) << "after kill " << kills;
        ASSERT_EQ(read.unknownKeys, first.unknownKeys) << "after kill " << kills;
        // Also has to hold for the first save, which a kill may leave in place. It has no hints,
        // so this relies on the default volume being a multiple of 50.
        ASSERT_EQ(read.hintsSeen.size() % 50, static_cast<std::size_t>(read.musicVolume % 50))
            << "after kill " << kills << ": the file mixes two saves";
        // Differing from the first save proves that some child finished one. Without that, the
        // loop could pass by reading the untouched first file again and again.
        sawASave = sawASave || read.musicVolume != first.musicVolume || !read.hintsSeen.empty();
    }
    EXPECT_TRUE(sawASave) << "no save finished in " << kills << " runs";

    // The next save clears what the killed writers left half-written.
    ASSERT_TRUE(SettingsFile(folder).save(first));
    EXPECT_TRUE(filesStartingWith("settings.json.tmp-").empty());
}

}
}
