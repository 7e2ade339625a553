/*
 * Tests how the game picks a language and shows its strings in it: choose works out a code from
 * the setting and the environment, setLanguage makes a language current, and tr, trn and fillIn
 * then give the text. The current language, the LANGUAGE variable and the game folder belong to
 * the whole process, so tests that change them put them back. Later tests build catalogue folders
 * of their own, damaged or intact, and point GameFolder at them; the last one checks which font
 * serves each language.
 */
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "support/CapturedFailures.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace loam {
namespace {

/// A string of the catalogues with plural forms: the notice of plants lost.
const char* const kLostOne = "A plant was lost: {2} of {3} left";
// The singular leaves out {1} but keeps {2} and {3}, so one list of values fits both forms.
const char* const kLostMany = "{1} plants were lost: {2} of {3} left";

TEST(TranslationTest, TheLanguageComesFromTheSettingThenTheEnvironmentAsGettextReadsIt)
{
    using Environment = std::map<std::string, std::string>;
    // The rows fix this order: a known setting, then the first known entry of LANGUAGE, then
    // whichever of LC_ALL, LC_MESSAGES and LANG is set first. LANGUAGE falls through when it names
    // nothing known, but a locale variable does not: LC_ALL=nl_NL gives en although LANG asks for
    // de. Codeset and modifier are dropped and the country may give way, so pt_PT reads pt_BR, yet
    // zh_TW does not become zh_CN.
    const struct {
        const char* what;
        std::string setting;
        Environment environment;
        std::string chosen;
    } cases[] = {
        {"nothing set", "", {}, "en"},
        {"the C locale", "", {{"LANG", "C"}}, "en"},
        {"POSIX with a codeset", "", {{"LC_ALL", "POSIX"}}, "en"},
        {"LANG alone", "", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"a country the catalogue does not name", "", {{"LANG", "de_AT.UTF-8"}}, "de"},
        {"a modifier", "", {{"LANG", "fr_FR.UTF-8@euro"}}, "fr"},
        {"LC_MESSAGES over LANG", "", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {"LC_ALL over LC_MESSAGES", "", {{"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, "ru"},
        {"LANGUAGE over LC_ALL", "", {{"LC_ALL", "ru_RU.UTF-8"}, {"LANGUAGE", "fr"}}, "fr"},
        {"LANGUAGE even with the C locale", "", {{"LANG", "C"}, {"LANGUAGE", "de"}}, "de"},
        {"LANGUAGE's first known entry", "", {{"LANGUAGE", "nl:sv:pt_BR:de"}}, "pt_BR"},
        {"LANGUAGE with none known falls to the locale", "", {{"LANGUAGE", "nl:sv"}, {"LANG", "es_MX"}}, "es"},
        {"an empty entry in LANGUAGE", "", {{"LANGUAGE", ":zh_CN"}}, "zh_CN"},
        {"Portuguese of Portugal reads Brazil's", "", {{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
        {"Chinese without a country", "", {{"LANGUAGE", "zh"}}, "zh_CN"},
        {"traditional Chinese is not there", "", {{"LANG", "zh_TW.UTF-8"}}, "en"},
        {"a locale the game lacks is English, not the next variable", "",
            {{"LC_ALL", "nl_NL.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {"the setting over everything", "ru", {{"LANGUAGE", "de"}, {"LC_ALL", "fr_FR"}}, "ru"},
        {"the setting for English", "en", {{"LANGUAGE", "de"}}, "en"},
        {"an unknown setting is the system's", "klingon", {{"LANG", "es_ES"}}, "es"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup is handed in as a function, so no row touches the real environment; a
        // variable that is not set reads as empty.
        const std::string chosen = Translation::choose(c.setting, [&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        });
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST(TranslationTest, TheLanguagesListNamesEachInItsOwnWords)
{
    std::map<std::string, std::string> names;
    for (const auto& language : Translation::languages())
        names[language.code] = language.name;
    const std::map<std::string, std::string> expected = {{"en", "English"}, {"de", "Deutsch"},
        {"es", "Español"}, {"fr", "Français"}, {"pt_BR", "Português (Brasil)"}, {"ru", "Русский"},
        {"zh_CN", "简体中文"}};
    EXPECT_EQ(names, expected);
    // The order needs its own check, because the map above sorts by code and would hide it.
    EXPECT_EQ(Translation::languages().front().code, "en");
}

TEST(TranslationTest, FillInPutsEachValueWhereThePatternNamesIt)
{
    EXPECT_EQ(fillIn("Time {1} s", {"12"}), "Time 12 s");
    EXPECT_EQ(fillIn("{2} von {1}", {"5", "8"}), "8 von 5");
    EXPECT_EQ(fillIn("{1} and {1}", {"x"}), "x and x");
    // A value that holds a place's name is not filled in again.
    EXPECT_EQ(fillIn("{1}, {2}", {"{2}", "b"}), "{2}, b");
    EXPECT_EQ(fillIn("no places", {"1"}), "no places");
}

// Keeps each test's changes to LANGUAGE and to the current language from reaching the next test.
class TranslationCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* language = std::getenv("LANGUAGE");
        savedLanguage = language ? language : "";
        // Unset and empty are told apart, so TearDown removes a variable that was not there
        // instead of leaving it empty.
        hadLanguage = language != nullptr;
    }
    void TearDown() override
    {
        // Comes before LANGUAGE is restored, so that nothing this call does to the environment
        // outlives the test.
        Translation::setLanguage("en");
        if (hadLanguage)
            setenv("LANGUAGE", savedLanguage.c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }

    std::string savedLanguage;
    bool hadLanguage = false;
};

TEST_F(TranslationCatalogueTest, TheBuildTreesCataloguesTranslateWhatThePlayerReads)
{
    Translation::setLanguage("de");
    ASSERT_EQ(Translation::current(), "de");
    EXPECT_EQ(tr("Play"), "Spielen");
    EXPECT_EQ(tr("a line no catalogue has"), "a line no catalogue has");
    // gettext answers an empty string with the catalogue's header, so trLevel must hand an empty
    // text back as it is.
    EXPECT_EQ(trLevel(""), "");

    Translation::setLanguage("fr");
    EXPECT_EQ(tr("Play"), "Jouer") << "a second choice is seen at once";

    Translation::setLanguage("en");
    EXPECT_EQ(tr("Play"), "Play");
    // trn picks a form but leaves its places unfilled; in English 0 takes the plural.
    EXPECT_EQ(trn(kLostOne, kLostMany, 1), kLostOne);
    EXPECT_EQ(trn(kLostOne, kLostMany, 0), kLostMany);
}

TEST_F(TranslationCatalogueTest, PluralsFollowTheLanguagesOwnRules)
{
    // In Russian 21 goes with 1, 3 has a form of its own, and 11 goes with 25 although it ends in
    // 1. French counts 0 as singular, where German counts it as plural.
    const struct {
        const char* language;
        unsigned long count;
        const char* shown;
    } cases[] = {
        {"ru", 1, "Погибло {1} растение: осталось {2} из {3}"},
        {"ru", 21, "Погибло {1} растение: осталось {2} из {3}"},
        {"ru", 3, "Погибло {1} растения: осталось {2} из {3}"},
        {"ru", 11, "Погибло {1} растений: осталось {2} из {3}"},
        {"ru", 25, "Погибло {1} растений: осталось {2} из {3}"},
        {"fr", 0, "Une plante est perdue : {2} sur {3} restent"},
        {"fr", 2, "{1} plantes sont perdues : {2} sur {3} restent"},
        {"de", 0, "{1} Pflanzen sind verloren: noch {2} von {3}"},
        {"de", 1, "Eine Pflanze ist verloren: noch {2} von {3}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        Translation::setLanguage(c.language);
        EXPECT_EQ(trn(kLostOne, kLostMany, c.count), c.shown);
    }
}

TEST_F(TranslationCatalogueTest, AnEmptyChoiceIsTheSystemsLanguage)
{
    setenv("LANGUAGE", "es", 1);
    Translation::setLanguage("");
    EXPECT_EQ(Translation::current(), "es");
    EXPECT_EQ(tr("Exit"), "Salir");
    // Another choice, then the system's again: still the player's LANGUAGE, not the one handed to gettext.
    Translation::setLanguage("fr");
    Translation::setLanguage("");
    EXPECT_EQ(Translation::current(), "es");
}

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string shippedCatalogue(const std::string& code)
{
    const fs::path file = fs::path(PEAFLARE_BIN_DIR) / ".." / "locale" / code / "LC_MESSAGES" / "peaflare.mo";
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A word of a catalogue msgfmt wrote in this machine's (little-endian) order.
std::uint32_t wordAt(const std::string& bytes, std::size_t at)
{
    // The lowest byte comes first. Without the cast to unsigned char, a byte such as 0xf0 could be
    // sign-extended to 0xfffffff0 and spoil the higher bytes.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

/// The shipped German catalogue with every translation's offset far past its end, as a damaged
/// download leaves it.
std::string germanPointingPastItsEnd()
{
    std::string bytes = shippedCatalogue("de");
    // The header holds the number of strings at byte 8, the offset of the table of originals at 12
    // and that of the translations at 16. A table entry is 8 bytes, a length and then an offset,
    // so entry 2 has its offset at byte 20 of the table.
    const std::uint32_t strings = wordAt(bytes, 8);
    const std::uint32_t translations = wordAt(bytes, 16);
    // The four bytes read as 0x7ffffff0. The originals stay intact, so the first thing wrong is
    // translation 0.
    for (std::uint32_t i = 0; i < strings; ++i)
        bytes.replace(translations + 8 * i + 4, 4, std::string("\xf0\xff\xff\x7f", 4));
    return bytes;
}

/// The shipped German catalogue cut off where its strings begin, its tables whole.
std::string germanWithoutItsStrings()
{
    const std::string bytes = shippedCatalogue("de");
    // Follows the table of originals to the offset of its first string. After the cut that offset
    // equals the size, leaving no room even for an empty string's closing zero byte.
    const std::uint32_t firstOriginal = wordAt(bytes, wordAt(bytes, 12) + 4);
    return bytes.substr(0, firstOriginal);
}

TEST_F(TranslationCatalogueTest, ACatalogueGettextCouldNotReadSafelyIsEnglishWithOneLineNamingIt)
{
    using Make = std::function<void(const fs::path& file)>;
    // The returned function owns its copy of the bytes, since it runs long after the argument is
    // gone. The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    const auto holding = [](std::string bytes) {
        return [bytes](const fs::path& file) { std::ofstream(file, std::ios::binary) << bytes; };
    };
    const std::string german = shippedCatalogue("de");
    // Has to stay ahead of the table: building the rows runs wordAt on this same catalogue, and
    // wordAt does not check bounds.
    ASSERT_GT(german.size(), 1000u);
    // Opening a FIFO for reading normally waits for a writer, so that row would hang if the kind
    // of file were not checked first. The first 40 bytes keep the 28-byte header but not the
    // tables. In the last row the language stays de while "Play" comes back untranslated, because
    // a catalogue that is absent is no failure.
    const struct {
        const char* what;
        std::string setting;
        /// Where the catalogue is put, under the catalogue folder.
        std::string folder;
        Make make;
        std::string language;
        std::string play;
        /// What the line says after the file's name; none when empty.
        std::string problem;
    } cases[] = {
        {"offsets past its end", "de", "de", holding(germanPointingPastItsEnd()), "en", "Play",
            "its translation 0 lies past its end"},
        {"cut off before its strings", "de", "de", holding(germanWithoutItsStrings()), "en", "Play",
            "its original 0 lies past its end"},
        {"empty", "de", "de", holding(""), "en", "Play", "it is empty"},
        {"random bytes", "de", "de", holding(std::string(4096, '\x5a')), "en", "Play", "it is not a message catalogue"},
        {"a FIFO no one writes", "de", "de", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
            "en", "Play", "it is a pipe, not a file"},
        {"the language's own, which gettext takes for a missing country's", "pt_BR", "pt",
            holding(german.substr(0, 40)), "en", "Play", "its table of originals lies past its end"},
        {"an intact copy", "de", "de", holding(german), "de", "Spielen", ""},
        {"none there: gettext's own English", "de", "fr", holding(german), "de", "Play", ""},
    };
    const fs::path saved = GameFolder::get();
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each: gettext keeps every catalogue it has read by its name.
        const fs::path tree = fs::temp_directory_path()
            / ("peaflare-catalogues-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        const fs::path folder = tree / "build" / "locale" / c.folder / "LC_MESSAGES";
        fs::create_directories(folder);
        fs::create_directories(tree / "build" / "bin");
        c.make(folder / "peaflare.mo");
        // Must precede setLanguage, which looks for the catalogue beside the bin folder set here.
        GameFolder::set(tree / "build" / "bin");

        test::CapturedFailures failures;
        Translation::setLanguage(c.setting);
        EXPECT_EQ(Translation::current(), c.language);
        EXPECT_EQ(tr("Play"), c.play);
        if (c.problem.empty()) {
            EXPECT_EQ(failures.text(), "");
        } else {
            // Compares the whole text after tr has run, so a second line from the lookup would
            // fail too.
            EXPECT_EQ(failures.text(),
                (folder / "peaflare.mo").string() + ": " + c.problem + ", so the game speaks English\n");
        }
        GameFolder::set(saved);
        fs::remove_all(tree);
    }
}

TEST(TranslationTest, TheCataloguesAreBesideTheBuildTreesBinariesOrInTheInstalledLocaleFolder)
{
    const fs::path tree = fs::temp_directory_path() / ("peaflare-locale-" + std::to_string(getpid()));
    fs::create_directories(tree / "build" / "bin");
    fs::create_directories(tree / "build" / "locale");
    // Neither the bin folder nor usr/share/locale is created, so the answer must not depend on
    // either being there.
    fs::create_directories(tree / "usr" / "share" / "peaflare" / "Engine" / "Assets");
    const fs::path saved = GameFolder::get();

    GameFolder::set(tree / "build" / "bin");
    EXPECT_EQ(Translation::catalogueFolder(), (tree / "build" / "locale").string());
    // Installed, the game folder is <prefix>/share/peaflare/bin, which need not exist.
    GameFolder::set(tree / "usr" / "share" / "peaflare" / "bin");
    EXPECT_EQ(Translation::catalogueFolder(), (tree / "usr" / "share" / "locale").string());

    GameFolder::set(saved);
    fs::remove_all(tree);
}

TEST(FontLookupTest, LatinAndCyrillicAreTheGamesOwnFontAndChineseASystemFont)
{
    for (const char* code : {"en", "de", "es", "fr", "pt_BR", "ru"})
        EXPECT_EQ(FontLookup::forLanguage(code), std::string(FontLookup::ownFont)) << code;
    // This result depends on the fonts installed on the machine. The ASSERT stops the test before
    // an empty optional is read, and the leading slash shows an absolute path.
    const auto chinese = FontLookup::forLanguage("zh_CN");
    ASSERT_TRUE(chinese.has_value()) << "no font covers zh-cn: install fonts-wqy-microhei";
    EXPECT_EQ(chinese->front(), '/');
}

}
}
