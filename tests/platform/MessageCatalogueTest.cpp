/*
 * Builds small gettext catalogues in memory, damages them one field at a time and checks the exact
 * words in which they are refused; an empty answer means the catalogue is taken. CatalogueBytes
 * lays out a good file, and its set and get then patch or read single words of it. problem() is
 * given bytes, while checkFile() is given a path and also holds the file to a size limit. The
 * catalogues of the build tree go through checkFile() too, so the rules cannot grow stricter than
 * real files allow.
 */
#include "platform/MessageCatalogue.hpp"
#include "platform/Translation.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// A catalogue laid out as msgfmt lays one out: the header, the table of originals, the table
/// of translations, the hash table, then the strings, each followed by its NUL.
class CatalogueBytes {
public:
    // The header becomes the translation of the empty string, which is where gettext looks for the
    // charset and the plural formula.
    explicit CatalogueBytes(bool bigEndian = false, std::string header = "Content-Type: text/plain; charset=UTF-8\n")
        : bigEndian(bigEndian)
        , header(std::move(header))
    {
    }

    // The offsets are worked out before anything is written, so the parts must be joined in just
    // this order: 28 bytes of header, 24 for each table, 20 of hash table, then the strings from
    // byte 96.
    std::string make() const
    {
        // The originals stand in ascending order, as gettext's binary search needs; a new entry
        // must keep to it. It would also move the offsets that the tests below give as plain
        // numbers.
        const std::vector<std::pair<std::string, std::string>> entries
            = {{"", header}, {"Exit", "Beenden"}, {"Play", "Spielen"}};
        const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
        const std::uint32_t originals = 28;
        const std::uint32_t translations = originals + 8 * count;
        const std::uint32_t hash = translations + 8 * count;
        // A place holds a string's number counted from 1, and 0 marks an empty place.
        const std::vector<std::uint32_t> places = {2, 0, 3, 0, 1};
        std::uint32_t next = hash + 4 * static_cast<std::uint32_t>(places.size());

        std::string tables;
        std::string strings;
        // The first pass writes the originals' table and the second the translations', one right
        // behind the other, while `next` runs on through both. With the default header "Exit" lies
        // at 97, the header text at 107 and "Spielen" at 156.
        for (const bool translated : {false, true}) {
            for (const auto& entry : entries) {
                const std::string& text = translated ? entry.second : entry.first;
                put(tables, static_cast<std::uint32_t>(text.size()));
                put(tables, next);
                strings += text;
                strings += '\0';
                // The length in the table leaves out the NUL, but the next string starts behind
                // it.
                next += static_cast<std::uint32_t>(text.size()) + 1;
            }
        }
        std::string bytes;
        // Seven words make up the header: magic number, revision, string count, the offsets of
        // both tables, then the hash table's size and offset. The magic number goes through put()
        // like the rest, so its byte order tells a reader that of the whole file.
        for (const std::uint32_t word : {0x950412deu, 0u, count, originals, translations,
                 static_cast<std::uint32_t>(places.size()), hash})
            put(bytes, word);
        bytes += tables;
        for (const std::uint32_t place : places)
            put(bytes, place);
        return bytes + strings;
    }

    /// The word at byte `at` of a little-endian catalogue.
    static void set(std::string& bytes, std::size_t at, std::uint32_t value)
    {
        std::string word;
        putIn(word, value, false);
        bytes.replace(at, 4, word);
    }
    static std::uint32_t get(const std::string& bytes, std::size_t at)
    {
        std::uint32_t value = 0;
        // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
        // higher bits.
        for (std::size_t i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return value;
    }

private:
    static void putIn(std::string& bytes, std::uint32_t word, bool big)
    {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((word >> (8 * (big ? 3 - i : i))) & 0xff);
    }
    void put(std::string& bytes, std::uint32_t word) const { putIn(bytes, word, bigEndian); }

    bool bigEndian;
    std::string header;
};

TEST(MessageCatalogueTest, ACatalogueAsMsgfmtWritesItIsTakenInEitherByteOrder)
{
    EXPECT_EQ(MessageCatalogue::problem(CatalogueBytes(false).make()), "");
    EXPECT_EQ(MessageCatalogue::problem(CatalogueBytes(true).make()), "");
}

TEST(MessageCatalogueTest, TheBuildTreesOwnCataloguesAreTaken)
{
    const fs::path folder = fs::path(PEAFLARE_BIN_DIR) / ".." / "locale";
    for (const Translation::Language& language : Translation::languages()) {
        // English is passed over, so no catalogue is asked for under its code.
        if (language.code == "en")
            continue;
        const fs::path file = folder / language.code / "LC_MESSAGES" / "peaflare.mo";
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(MessageCatalogue::checkFile(file), "") << file;
    }
}

TEST(MessageCatalogueTest, EveryCountOffsetAndLengthMustLieInsideTheFile)
{
    // The made catalogue's places: 3 strings, originals' table at 28, translations' at 52,
    // a hash table of 5 places at 76, the strings from 96.
    const std::string good = CatalogueBytes().make();
    // Works on a copy, so each case has one fault and the good bytes stay as they are for the
    // next.
    const auto patched = [&good](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        CatalogueBytes::set(bytes, at, value);
        return bytes;
    };
    // Entry 2, counted from 0, is "Spielen": its length is at byte 68 and its offset at 72.
    const std::size_t translationTwo = 52 + 2 * 8;
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    std::string unended = good;
    // "Spielen" has 7 letters from byte 156, so this overwrites its NUL at 163, the last byte of
    // the file.
    unended[CatalogueBytes::get(good, translationTwo + 4) + 7] = 'X';

    // Some values are chosen to wrap in 32 bits: 0x20000000 strings of 8 bytes each come to 0, and
    // 0xfffffff0 plus a table of 24 bytes comes to 8, so a sum done in 32 bits would look in
    // range. Others miss by one: at size - 7, or 157, the 7 letters just fit and the NUL falls on
    // byte 164, the first past the end. The last case fills places 1 and 3, the two empty ones; a
    // search for a missing string ends only at an empty place.
    const struct {
        const char* what;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"empty", "", "it is empty"},
        {"a header cut short", good.substr(0, 27), "it is not a message catalogue"},
        {"random bytes", std::string("\x13\x37\xc0\xde random bytes, not a catalogue at all"), "it is not a message catalogue"},
        {"a later major revision", patched(4, 2u << 16), "its format revision 2 is not one gettext reads"},
        // A minor revision counts them in the tenth word, here the length of "Exit".
        {"system-dependent strings", patched(4, 1),
            "it holds system-dependent strings, which the game's catalogues never have"},
        {"more strings than the tables hold", patched(8, 0x20000000), "its table of originals lies past its end"},
        {"the originals' table past the end", patched(12, size - 8), "its table of originals lies past its end"},
        {"the translations' table past the end", patched(16, 0xfffffff0), "its table of translations lies past its end"},
        {"a translation's offset past the end", patched(translationTwo + 4, 0x7ffffff0),
            "its translation 2 lies past its end"},
        {"an original's length past the end", patched(28 + 8, size), "its original 1 lies past its end"},
        {"a string's NUL one past the end", patched(translationTwo + 4, size - 7), "its translation 2 lies past its end"},
        {"a string without its NUL", unended, "its translation 2 is not ended by a NUL"},
        {"the last string cut off", good.substr(0, good.size() - 3), "its translation 2 lies past its end"},
        {"the hash table past the end", patched(24, size - 4), "its hash table lies past its end"},
        {"a hash table whose size is no prime", patched(20, 4), "its hash table's size 4 is not a prime"},
        {"a hash place naming no string", patched(76 + 4, 4), "its hash table names string 4 of 3"},
        {"a hash table with no empty place", patched(76 + 12, 1).replace(76 + 4, 4, std::string("\1\0\0\0", 4)),
            "its hash table has no empty place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageCatalogue::problem(c.bytes), c.problem);
    }
    // gettext does without a hash table of fewer than three places, wherever it claims to be.
    EXPECT_EQ(MessageCatalogue::problem(patched(20, 2).replace(24, 4, std::string(4, '\xff'))), "");
}

// gettext divides by a formula's divisor as the machine does, so a divisor of 0 stops the game.
TEST(MessageCatalogueTest, APluralFormulaThatMayDivideByZeroIsRefused)
{
    // A divisor that is zero for just one n is enough to refuse: n-1 is 0 at n = 1, and n itself
    // at n = 0. "00" is zero spelt with two digits, and "n %" has no divisor at all. Divisors such
    // as 10 and 100 pass.
    const struct {
        const char* formula;
        bool refused;
    } cases[] = {
        {"(n != 1)", false},
        {"0", false},
        {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)", false},
        {"n / 3", false},
        {"n/0", true},
        {"n % 00", true},
        {"n%(n-1)", true},
        {"n / n", true},
        {"n %", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const std::string header = std::string("Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3; plural=")
            + c.formula + ";\n";
        EXPECT_EQ(MessageCatalogue::problem(CatalogueBytes(false, header).make()),
            c.refused ? "its plural formula may divide by zero" : "");
    }
}

TEST(MessageCatalogueTest, AFileIsReadAsThePlayersFilesAreWithItsOwnLimit)
{
    // The process id keeps test runs going on side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("peaflare-catalogue-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "peaflare.mo";

    std::string large = CatalogueBytes().make();
    // Filled up to exactly the limit, the largest size still taken.
    large.resize(MessageCatalogue::sizeLimit, '\0');
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before it is checked.
    std::ofstream(file, std::ios::binary) << large;
    EXPECT_EQ(MessageCatalogue::checkFile(file), "") << "padding after the strings is allowed";

    // Appends a single byte, which takes the file just over the limit.
    std::ofstream(file, std::ios::binary | std::ios::app) << '\0';
    EXPECT_EQ(MessageCatalogue::checkFile(file), "it is larger than " + std::to_string(MessageCatalogue::sizeLimit) + " bytes");

    fs::remove_all(folder);
}

}
}
