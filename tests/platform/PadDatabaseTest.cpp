/*
 * Checks which lines of a game controller database are kept for one platform. Small helpers put
 * mapping lines together into a text; linesFor() filters that text directly, while read() does so
 * from a file and reports a problem beside the lines. What is kept comes in the order of the file,
 * with a repeated mapping standing where its last line stood.
 */
#include "platform/PadDatabase.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace loam {
namespace {

namespace fs = std::filesystem;

// A GUID is 32 hex digits; the letters in this one let a test write the same GUID in upper case.
const std::string pad = "03000000aaaa0000bbbb000000000000";
const std::string other = "03000000cccc0000dddd000000000000";

// The fields bring their own closing comma, so a case can leave it out or drop the platform
// altogether.
std::string line(const std::string& guid, const std::string& name, const std::string& fields = "platform:Linux,")
{
    return guid + "," + name + ",a:b0,b:b1," + fields;
}

std::string text(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& each : lines)
        all += each + "\n";
    return all;
}

struct FilterCase {
    const char* what;
    std::string text;
    std::vector<std::string> kept;
};

TEST(PadDatabaseTest, KeepsWhatSdlWouldKeepOfTheLinesForThisPlatform)
{
    const std::string hinted = "hint:SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1,platform:Linux,";
    const std::string unhinted = "hint:!SDL_GAMECONTROLLER_USE_BUTTON_LABELS:=1,platform:Linux,";
    // Repeats are matched by GUID together with hint and CRC. Among the hinted lines "Last"
    // therefore replaces only "First", and "Labels again" only "Labels", while "Positions" and
    // "Checked" stay, each being the one line of its kind. The zero byte is added as a std::string
    // of length 1, since a literal "\0" would be appended as an empty string.
    const std::vector<FilterCase> cases {
        {"the last line of a GUID wins, in the place of that last line",
            text({line(pad, "Old"), line(other, "Other"), line(pad, "New")}), {line(other, "Other"), line(pad, "New")}},
        {"a GUID's hex digits in either case are one GUID",
            text({line("03000000AAAA0000BBBB000000000000", "Upper"), line(pad, "Lower")}), {line(pad, "Lower")}},
        {"only this platform's lines, its name in any case, closed by a comma",
            text({line(pad, "Windows", "platform:Windows,"), line(pad, "None", ""), line(other, "Mac", "platform:Mac OS X,"),
                line(pad, "Small", "platform:linux,"), line(other, "Open", "platform:Linux"),
                line(other, "Longer", "platform:Linux2,")}),
            {line(pad, "Small", "platform:linux,")}},
        {"lines SDL refuses, and comments",
            "# pads for platform:Linux\nplatform:Linux,\n\n" + line(pad, "Kept") + "\n",
            {line(pad, "Kept")}},
        {"a line added under a hint, or with a CRC, sets a mapping of its own",
            text({line(pad, "First"), line(pad, "Labels", hinted), line(pad, "Positions", unhinted),
                line(pad, "Checked", "crc:1a2b,platform:Linux,"), line(pad, "Last"), line(pad, "Labels again", hinted)}),
            {line(pad, "Positions", unhinted), line(pad, "Checked", "crc:1a2b,platform:Linux,"), line(pad, "Last"),
                line(pad, "Labels again", hinted)}},
        {"the text ends at a zero byte, as SDL reads it",
            line(pad, "Kept") + "\n" + line(other, "Cut") + std::string(1, '\0') + "\n" + line("03000000eeee", "After") + "\n",
            {line(pad, "Kept"), line(other, "Cut")}},
        {"the last line needs no line break", line(pad, "Old") + "\n" + line(pad, "Unended"), {line(pad, "Unended")}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(PadDatabase::linesFor(c.text, "Linux"), c.kept) << c.what;
}

// 250 rounds of 40 pads with 3 lines each make 30000 lines, of which 40 remain. In each round the
// Windows line and the one without a platform follow the Linux line, so neither may count as the
// last line of its GUID.
TEST(PadDatabaseTest, ALargeDatabaseOfRepeatsAndOtherPlatformsComesDownToOneLinePerPad)
{
    std::vector<std::string> guids;
    for (int kind = 0; kind < 40; ++kind) {
        // Room for the 32 digits and the closing NUL.
        char guid[33];
        std::snprintf(guid, sizeof guid, "05000000%04x0000%04x000000000000", kind, kind * 7);
        guids.push_back(guid);
    }
    std::string database;
    for (int round = 0; round < 250; ++round) {
        for (const std::string& guid : guids) {
            database += line(guid, "Round " + std::to_string(round)) + "\n";
            database += line(guid, "Windows", "platform:Windows,") + "\n";
            database += line(guid, "Nowhere", "") + "\n";
        }
    }
    // The last lines all come from round 249, so the pads keep the order of `guids`.
    std::vector<std::string> expected;
    for (const std::string& guid : guids)
        expected.push_back(line(guid, "Round 249"));
    EXPECT_EQ(PadDatabase::linesFor(database, "Linux"), expected);
}

TEST(PadDatabaseTest, AFileUpToTheLimitIsUsedAndOneByteMoreIsNot)
{
    const test::GameDir folder;
    const fs::path file = folder.root() / "gamecontrollerdb.txt";
    const std::string last = line(pad, "Last");
    std::string bytes = text({line(pad, "First")});
    // A comment line of '#' fills the gap, less one byte for its line break, so that "Last" ends
    // exactly at the limit. A read that stopped early would lose it and give "First" instead.
    bytes += std::string(PadDatabase::sizeLimit - bytes.size() - last.size() - 1, '#') + "\n" + last;
    ASSERT_EQ(bytes.size(), PadDatabase::sizeLimit);

    std::ofstream(file, std::ios::binary) << bytes;
    const PadDatabase::Contents whole = PadDatabase::read(file, "Linux");
    EXPECT_EQ(whole.problem, "");
    EXPECT_EQ(whole.lines, std::vector<std::string> {last});

    // Opening without append mode empties the file, so it is written anew with one byte more.
    std::ofstream(file, std::ios::binary) << bytes << ",";
    const PadDatabase::Contents over = PadDatabase::read(file, "Linux");
    EXPECT_EQ(over.problem, "it is larger than " + std::to_string(PadDatabase::sizeLimit) + " bytes");
    // A file over the limit is dropped whole; the lines within the limit are not used either.
    EXPECT_TRUE(over.lines.empty());
}

TEST(PadDatabaseTest, NoFileOrAFolderInItsPlaceHoldsNoMappingsAndIsNoProblem)
{
    const test::GameDir folder;
    // The first path has no file behind it and the second is the folder itself; both must read as
    // an empty database without a complaint.
    for (const fs::path& file : {folder.root() / "gamecontrollerdb.txt", folder.root()}) {
        const PadDatabase::Contents contents = PadDatabase::read(file, "Linux");
        EXPECT_EQ(contents.problem, "") << file;
        EXPECT_TRUE(contents.lines.empty()) << file;
    }
}

}
}
