/*
 * Checks the two lower layers of reading a level: turning one JSON field or property list into
 * typed values, and turning a file's bytes into JSON. Each number case runs on a fresh
 * TiledFields, which returns whether it read and keeps the error text and status of a refusal. The
 * file tests write real files into a temporary folder and read them both through the low-level
 * functions and through TiledReader, because the reason made at the bottom must arrive unchanged
 * at the end of the reader's own message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelFixtures.hpp"
#include "level/TiledFields.hpp"
#include "level/TiledFile.hpp"
#include "level/TiledReader.hpp"

namespace loam {
namespace {

using test::json;
using Fraction = TiledFields::Fraction;

// Runs one table of values through readInt and checks the return value, the output and, for
// refusals, the exact message. Both bounds are inclusive.
TEST(TiledFields, ReadsAWholeNumberWithinItsRangeAndNamesTheFieldOtherwise)
{
    // The expected member is what the output holds afterwards, so for a refused read it repeats
    // the starting value 7.
    struct Case {
        json value;
        long long low, high;
        Fraction fraction;
        bool read;
        int expected;
    };
    // Fraction::Drop cuts toward zero before the upper bound is compared: 100.5 becomes 100 and
    // fits, while 101.0 does not. The largest unsigned 64-bit value must be refused as it is,
    // since a cast to signed would make it -1, which lies in range. 1e300 must be refused before
    // any conversion, because converting a double that the integer type cannot hold is undefined.
    const std::vector<Case> cases = {
        {16, 0, 100, Fraction::Refuse, true, 16},
        {16.0, 0, 100, Fraction::Refuse, true, 16},
        {16.5, 0, 100, Fraction::Refuse, false, 7},
        {16.5, 0, 100, Fraction::Drop, true, 16},
        {-16.75, -100, 100, Fraction::Drop, true, -16},
        {-1, 0, 100, Fraction::Refuse, false, 7},
        {101, 0, 100, Fraction::Refuse, false, 7},
        {100.5, 0, 100, Fraction::Drop, true, 100},
        {101.0, 0, 100, Fraction::Drop, false, 7},
        {18446744073709551615u, TiledFields::kIntMin, TiledFields::kIntMax, Fraction::Refuse, false, 7},
        {1e300, TiledFields::kIntMin, TiledFields::kIntMax, Fraction::Drop, false, 7},
        {"16", 0, 100, Fraction::Refuse, false, 7},
        {true, 0, 100, Fraction::Refuse, false, 7},
        {json(), 0, 100, Fraction::Refuse, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        TiledFields fields;
        // No case reads a 7, so finding 7 afterwards shows that a refused read left the output
        // alone.
        int out = 7;
        EXPECT_EQ(fields.readInt(json{{"width", c.value}}, "width", "layer 'Ground'", c.low, c.high, c.fraction, out),
                  c.read);
        EXPECT_EQ(out, c.expected);
        if (c.read)
            continue;
        // The message asks only for "a number" when fractions are dropped, because 16.5 would then
        // have been accepted.
        const std::string wanted = c.fraction == Fraction::Drop ? "a number" : "a whole number";
        EXPECT_EQ(fields.getError(), "layer 'Ground': 'width' must be " + wanted + " from " + std::to_string(c.low)
                                         + " to " + std::to_string(c.high) + ", not " + TiledFields::describe(c.value));
        EXPECT_EQ(fields.getStatus(), ParseStatus::ParseError);
    }

    // An absent field is no error: the read succeeds and the caller's default stays in place.
    TiledFields fields;
    int untouched = 7;
    EXPECT_TRUE(fields.readInt(json::object(), "width", "map", 0, 100, Fraction::Refuse, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(TiledFields, ReadsTextAndNumberPropertiesAndTakesAFilePropertyFromItsFilesFolder)
{
    // The last property claims to be an int but holds text. It has to stay in the list without a
    // number instead of failing the whole read.
    const json owner = {{"properties", json::array({test::stringProperty("Texture", "cow.png"),
                                                    {{"name", "Sheet"}, {"type", "file"}, {"value", "../art/cow.png"}},
                                                    {{"name", "Speed"}, {"type", "int"}, {"value", 3}},
                                                    {{"name", "Plain"}, {"value", "as text"}},
                                                    {{"name", "gold"}, {"type", "float"}, {"value", 92.5}},
                                                    {{"name", "silver"}, {"type", "int"}, {"value", "60"}}})}};
    TiledFields fields;
    std::vector<TiledProperty> properties;
    ASSERT_TRUE(fields.readProperties(owner, "object 'Cow1'", "/levels/mine", properties)) << fields.getError();
    ASSERT_EQ(properties.size(), 6u);
    EXPECT_EQ(properties[0].text, "cow.png");
    EXPECT_EQ(properties[0].number, std::nullopt);
    // The path is joined to the folder and its ".." folded away: "/levels/mine" with
    // "../art/cow.png" gives "/levels/art/cow.png". The text as it stood in the file is kept in
    // written.
    EXPECT_EQ(properties[1].text, "/levels/art/cow.png");
    EXPECT_EQ(properties[1].written, "../art/cow.png");
    EXPECT_EQ(properties[2].text, "");
    EXPECT_EQ(properties[2].number, 3.0);
    // A property that gives no type counts as a string.
    EXPECT_EQ(properties[3].type, "string");
    EXPECT_EQ(properties[3].text, "as text");
    EXPECT_EQ(properties[4].number, 92.5);
    EXPECT_EQ(properties[5].number, std::nullopt) << "a number property's value that is no number";

    // A file property is stricter than a number property: a value of the wrong type refuses the
    // whole list and names both owner and property.
    const json wrong = {{"properties", json::array({{{"name", "Texture"}, {"type", "file"}, {"value", 3}}})}};
    properties.clear();
    EXPECT_FALSE(fields.readProperties(wrong, "object 'Cow1'", "", properties));
    EXPECT_EQ(fields.getError(), "object 'Cow1', property 'Texture': 'value' must be text for a file property, not 3");
}

// A map, its tileset, a template and the object types file say of broken JSON the same words.
TEST(TiledFile, EveryFileOfALevelTellsBrokenJsonAlike)
{
    const std::string broken = "{\"name\": ";
    json root;
    std::string reason;
    ASSERT_FALSE(parseTiledJson(broken, root, reason));
    // Finding the prefix at position 0 means the reason starts with it. The JSON library's own
    // exception tag must not reach the reader of the message.
    ASSERT_EQ(reason.rfind("is not valid JSON: ", 0), 0u) << reason;
    EXPECT_EQ(reason.find("[json.exception"), std::string::npos) << reason;

    test::TempDir dir;
    dir.write("broken.tsj", broken);
    dir.write("broken.tj", broken);
    const json map = test::tiledMap(
        1, 1, 16, {test::objectLayer("Objects", json::array({{{"id", 1}, {"name", "Cow1"}, {"template", "broken.tj"}}}))},
        {{{"firstgid", 1}, {"source", "broken.tsj"}}});
    const TiledMap withBrokenTileset = TiledReader::parseFile(dir.write("tileset.tmj", map.dump()));
    // With the tilesets gone, the template is the only broken file left. It costs one entry in
    // problems while the map still loads.
    json templateOnly = map;
    templateOnly.erase("tilesets");
    const TiledMap withBrokenTemplate = TiledReader::parseFile(dir.write("template.tmj", templateOnly.dump()));
    ASSERT_EQ(withBrokenTemplate.status, ParseStatus::OK) << withBrokenTemplate.statusMessage;
    ASSERT_EQ(withBrokenTemplate.problems.size(), 1u);
    std::string typesProblem;
    TiledReader::parseObjectTypesFile(dir.write("types.json", broken), typesProblem);

    const std::vector<std::string> told = {TiledReader::parseFile(dir.write("map.tmj", broken)).statusMessage,
                                           withBrokenTileset.statusMessage, withBrokenTemplate.problems[0],
                                           typesProblem};
    for (const std::string& line : told) {
        const std::size_t at = line.find(reason);
        EXPECT_NE(at, std::string::npos) << line;
        // The reason must be the very end of the line, so each caller may put words before it but
        // none after it.
        EXPECT_EQ(line.size(), at + reason.size()) << line;
    }
}

// A file too large for a level is refused by its size, before a byte of it is read: sparse files
// stand in for large ones, so the test writes almost nothing.
TEST(TiledFile, AFileOverTheLimitIsRefusedByItsSizeInMiB)
{
    test::TempDir dir;
    // Sizes are rounded up to whole MiB. One byte over the limit tells 65, where rounding down
    // would say 64 is over 64; 200,000,000 bytes are about 190.7 MiB and tell 191.
    const struct {
        std::uintmax_t bytes;
        const char* told;
    } cases[] = {
        {kMaxTiledFileBytes + 1, "is 65 MiB, over the 64 MiB a level's file may be"},
        {200u * 1000u * 1000u, "is 191 MiB, over the 64 MiB a level's file may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The file has to exist before resize_file can stretch it, so an empty one is written
        // first.
        const std::filesystem::path file = dir.write("big.tmj", "");
        std::filesystem::resize_file(file, c.bytes);
        std::string text = "as it was";
        std::string problem;
        EXPECT_FALSE(readTiledFile(file, text, problem));
        EXPECT_EQ(problem, c.told);
        EXPECT_EQ(text, "as it was");
        const TiledMap map = TiledReader::parseFile(file);
        // An oversized file shares its status with a missing one; only the message tells them
        // apart.
        EXPECT_EQ(map.status, ParseStatus::FileNotFound);
        EXPECT_EQ(map.statusMessage, "the map file '" + file.string() + "' " + c.told);
    }
    std::string problem;
    std::string text;
    ASSERT_TRUE(readTiledFile(dir.write("small.tmj", "{}"), text, problem)) << problem;
    EXPECT_EQ(text, "{}");
}

// The parser quotes what it last read; bytes that are not UTF-8 reach a report line escaped.
TEST(TiledFile, TheParsersQuoteOfTheFileIsEscapedAsANameIs)
{
    json root;
    std::string reason;
    // The byte 0xff can never begin a UTF-8 character, so the parser stops at it and quotes that
    // byte alone. The quote must hold the four characters of the escape and not the raw byte.
    ASSERT_FALSE(parseTiledJson("\xff\xfe{}", root, reason));
    EXPECT_NE(reason.find("last read: '\\xff'"), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\xff'), std::string::npos) << reason;
}

}
}
