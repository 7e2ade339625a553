/*
 * Checks TiledReader from JSON text or a file on disk to the finished TiledMap: which values it
 * keeps, what it refuses and what it passes over with a note. Most tests start from a well-formed
 * map, change one thing and compare the status and a piece of the message. A refused map must come
 * back without layers, tilesets or notes, and expectFailedAndEmpty holds that rule for the tests
 * of refusals. The last tests feed it randomly damaged text, very deep nesting and XML maps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "level/LevelFixtures.hpp"
#include "level/TiledReader.hpp"

namespace loam {
namespace {

using test::json;

// Goes through text, so the JSON parser is tested along with the reader. dump() throws on strings
// that are not UTF-8, so tests with raw bytes call parseText themselves.
TiledMap parse(const json& map)
{
    return TiledReader::parseText(map.dump(), "");
}

// A failed parse must not hand over the part it had read before the error, or a caller could build
// half a level from it.
void expectFailedAndEmpty(const TiledMap& map)
{
    EXPECT_NE(map.status, ParseStatus::OK);
    EXPECT_FALSE(map.statusMessage.empty());
    EXPECT_TRUE(map.layers.empty());
    EXPECT_TRUE(map.tilesets.empty());
    EXPECT_TRUE(map.notes.empty());
}

// The repeated names are deliberate test data: two layers "Ground", two properties "Texture" on
// the player and two tilesets "terrain", so lookups by name have a first and a second candidate.
// The tile 2147483652 is 0x80000004, which is id 4 with the top bit set. The second tileset has no
// tiles and shares its firstgid with the third.
const char* const kSmallMap = R"({
  "type": "map", "orientation": "orthogonal", "infinite": false,
  "width": 3, "height": 2, "tilewidth": 16, "tileheight": 16,
  "properties": [
    {"name": "title", "type": "string", "value": "A Small Garden"},
    {"name": "Beds", "type": "int", "value": 3}],
  "layers": [
    {"type": "tilelayer", "name": "Ground", "width": 3, "height": 2, "data": [1, 2, 0, 3, 2147483652, 6]},
    {"type": "objectgroup", "name": "Objects", "objects": [
      {"id": 7, "name": "Player", "type": "Player", "x": 100.75, "y": 20.5, "width": 33.9, "height": 47,
       "properties": [
         {"name": "Texture", "type": "string", "value": "../Engine/Assets/Farmer.png"},
         {"name": "Speed", "type": "int", "value": 5},
         {"name": "Sheet", "type": "file", "value": "farmer.png"},
         {"name": "Texture", "type": "string", "value": "second.png"}]},
      {"name": "Cow1", "class": "Cow", "x": -3.5, "y": 0, "width": 0, "height": 0},
      {"name": "Odd", "type": "Collider", "class": "Cow", "x": 1, "y": 2, "width": 3, "height": 4}
    ]},
    {"type": "tilelayer", "name": "Ground", "width": 1, "height": 1, "data": [9]}
  ],
  "tilesets": [
    {"firstgid": 1, "name": "terrain", "image": "terrain.png", "tilecount": 4, "tilewidth": 16,
     "tileheight": 16, "columns": 2, "imagewidth": 32, "imageheight": 32, "margin": 0, "spacing": 0},
    {"firstgid": 5, "name": "terrain", "image": "other.png", "tilecount": 0},
    {"firstgid": 5, "name": "props", "image": "props.png", "tilecount": 2}
  ]
})";

// Reads the small map once and compares it field by field. The ASSERT lines on sizes come before
// the indexing they protect, since an EXPECT would let the test run on past the end of a vector.
TEST(TiledReader, ReadsTheFieldsTheGameUses)
{
    const TiledMap map = TiledReader::parseText(kSmallMap, "");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tileHeight, 16);
    EXPECT_TRUE(map.notes.empty());
    EXPECT_EQ(map.getPropertyText("title"), "A Small Garden");
    // An int property has no text, so asking for its text gives the same empty answer as asking
    // for a property that is absent.
    EXPECT_EQ(map.getPropertyText("Beds"), "");
    EXPECT_EQ(map.getPropertyText("description"), "");

    ASSERT_EQ(map.layers.size(), 3u);
    EXPECT_EQ(map.layers[0].kind, "tilelayer");
    // Tile numbers keep their flip bits here; nothing is masked off while reading.
    EXPECT_EQ(map.layers[0].tiles, (std::vector<std::uint32_t>{1, 2, 0, 3, 0x80000004u, 6}));
    EXPECT_EQ(map.layers[1].kind, "objectgroup");
    // An object layer without a width or height reads as 0 by 0 and is not refused.
    EXPECT_EQ(map.layers[1].width, 0);
    EXPECT_EQ(map.layers[1].height, 0);
    // Of two layers with one name the first is found, and upper and lower case differ.
    EXPECT_EQ(map.getLayer("Ground"), &map.layers[0]);
    EXPECT_EQ(map.getLayer("ground"), nullptr);

    const std::vector<TiledObject>& objects = map.layers[1].objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].id, 7);
    EXPECT_EQ(objects[0].name, "Player");
    EXPECT_EQ(objects[0].type, "Player");
    // Object positions and sizes lose their fraction toward zero: 100.75 becomes 100, and -3.5
    // further down becomes -3, where rounding down would give -4.
    EXPECT_EQ(objects[0].x, 100);
    EXPECT_EQ(objects[0].y, 20);
    EXPECT_EQ(objects[0].width, 33);
    EXPECT_EQ(objects[0].height, 47);
    // The first of two properties with the same name wins.
    EXPECT_EQ(objects[0].getPropertyText("Texture"), "../Engine/Assets/Farmer.png");
    EXPECT_EQ(objects[0].getPropertyText("Speed"), "");
    EXPECT_EQ(objects[0].getPropertyText("Sheet"), "farmer.png");
    EXPECT_EQ(objects[0].getPropertyText("Missing"), "");
    // The "class" key supplies the type when "type" is absent. The object named "Odd" has both,
    // and there "type" wins.
    EXPECT_EQ(objects[1].type, "Cow");
    EXPECT_EQ(objects[1].x, -3);
    EXPECT_EQ(objects[2].type, "Collider");

    ASSERT_EQ(map.tilesets.size(), 3u);
    EXPECT_EQ(map.tilesets[0].name, "terrain");
    EXPECT_EQ(map.tilesets[0].image, "terrain.png");
    EXPECT_EQ(map.tilesets[0].firstgid, 1u);
    EXPECT_EQ(map.tilesets[0].tilecount, 4u);
    EXPECT_EQ(map.tilesets[0].columns, 2);
    EXPECT_EQ(map.tilesets[0].imageWidth, 32);
    // A tileset whose name is already taken is kept as its own entry, so positions in the list
    // match the file.
    EXPECT_EQ(map.tilesets[1].name, "terrain");
    EXPECT_EQ(map.tilesets[1].image, "other.png");
}

// A tileset covers the ids from firstgid up to firstgid + tilecount - 1: the first covers 1 to 4
// and the third 5 to 6, so 7 belongs to none. Id 0 is an empty cell and has no tileset.
TEST(TiledReader, FindsTheFirstTilesetThatCoversAnId)
{
    const TiledMap map = TiledReader::parseText(kSmallMap, "");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.findTileset(0), nullptr);
    EXPECT_EQ(map.findTileset(1), &map.tilesets[0]);
    EXPECT_EQ(map.findTileset(4), &map.tilesets[0]);
    // The tileset with no tiles covers nothing, so id 5 falls through to the next one.
    EXPECT_EQ(map.findTileset(5), &map.tilesets[2]);
    EXPECT_EQ(map.findTileset(6), &map.tilesets[2]);
    EXPECT_EQ(map.findTileset(7), nullptr);
    // The flag bits have to be masked off before the ranges are compared; with them left in, the
    // number would lie far beyond the last tileset.
    EXPECT_EQ(map.findTileset(5 | kTileFlipHorizontal | kTileFlipDiagonal | kTileRotateHex120), &map.tilesets[2]);
}

// One edit to a good map: the place to change, the value to put there and a part of the message it
// must cause.
struct WrongValue {
    json::json_pointer where;
    json value;
    const char* messagePart;
};

TEST(TiledReader, RefusesValuesOfTheWrongTypeOrRangeNamingTheField)
{
    // This map is asserted to parse, so each failure below comes from the single value that was
    // changed.
    const json good = test::tiledMap(
        2, 1, 16,
        {test::tileLayer("Ground", 2, 1, {1, 0}),
         test::objectLayer("Objects", {test::mapObject("Player", "Player", 10, 20, 32, 32,
                                                       {test::stringProperty("Texture", "a.png")})})},
        {test::tileset("terrain", "terrain.png", 1, 4)});
    ASSERT_EQ(parse(good).status, ParseStatus::OK);

    // Several numbers sit just outside a type's range. 4294967296 is one more than 32 unsigned
    // bits can hold and would wrap to 0, an empty cell, if it were cast unchecked; -2147483649 is
    // one below the smallest int. Messages count data entries from 0 but unnamed objects from 1,
    // so the first object is "object #1".
    const std::vector<WrongValue> cases = {
        {json::json_pointer("/width"), "60", "map: 'width'"},
        {json::json_pointer("/width"), 2147483649u, "2147483649"},
        {json::json_pointer("/tilewidth"), 16.5, "'tilewidth'"},
        {json::json_pointer("/tileheight"), -16, "'tileheight'"},
        {json::json_pointer("/layers"), json::object(), "'layers' must be a list"},
        {json::json_pointer("/layers/0/width"), 60.7, "layer 'Ground': 'width' must be a whole number"},
        {json::json_pointer("/layers/0/height"), true, "layer 'Ground': 'height'"},
        {json::json_pointer("/layers/0/data/1"), -1, "'data' entry 1"},
        {json::json_pointer("/layers/0/data/0"), 4294967296u, "'data' entry 0"},
        {json::json_pointer("/layers/0/data/0"), 1.5, "'data' entry 0"},
        {json::json_pointer("/layers/0/data/0"), "1", "'data' entry 0"},
        {json::json_pointer("/layers/0/data"), 7, "'data' must be a list"},
        {json::json_pointer("/layers/0/name"), 3, "'name' must be text"},
        {json::json_pointer("/layers/0/type"), json(), "has no 'type'"},
        {json::json_pointer("/layers/1/objects/0/x"), "10", "object 'Player' in layer 'Objects': 'x'"},
        {json::json_pointer("/layers/1/objects/0/width"), 2147483649.0, "'width'"},
        {json::json_pointer("/layers/1/objects/0/y"), -2147483649.0, "'y'"},
        {json::json_pointer("/layers/1/objects/0/type"), 3, "'type' must be text"},
        {json::json_pointer("/layers/1/objects/0/properties/0/value"), 3, "property 'Texture'"},
        {json::json_pointer("/layers/1/objects/0/properties"), "Texture", "'properties' must be a list"},
        {json::json_pointer("/layers/1/objects/0"), 5, "object #1 in layer 'Objects' must be an object"},
        {json::json_pointer("/tilesets/0/firstgid"), "1", "tileset 'terrain': 'firstgid'"},
        {json::json_pointer("/tilesets/0/firstgid"), 0, "tileset 'terrain': 'firstgid'"},
        {json::json_pointer("/tilesets/0/tilecount"), -4, "'tilecount'"},
        {json::json_pointer("/tilesets/0/tilecount"), 4294967296u, "'tilecount'"},
        {json::json_pointer("/tilesets/0/image"), json::array(), "'image' must be text"},
        {json::json_pointer("/infinite"), "no", "'infinite'"},
        {json::json_pointer("/properties"), "title", "map: 'properties' must be a list"},
    };
    for (const WrongValue& wrong : cases) {
        // Each case edits a fresh copy, so one wrong value never hides behind the one before it.
        json map = good;
        // A null for "type" means that the key is taken out, which tests a layer without a type
        // rather than one whose type is null.
        if (wrong.value.is_null() && wrong.where.back() == "type")
            map[wrong.where.parent_pointer()].erase("type");
        else
            map[wrong.where] = wrong.value;
        SCOPED_TRACE(wrong.where.to_string() + " = " + wrong.value.dump());
        const TiledMap parsed = parse(map);
        expectFailedAndEmpty(parsed);
        EXPECT_EQ(parsed.status, ParseStatus::ParseError);
        EXPECT_NE(parsed.statusMessage.find(wrong.messagePart), std::string::npos) << parsed.statusMessage;
    }
}

TEST(TiledReader, RefusesWhatIsNotAMap)
{
    // The cases go from text that is no JSON, through JSON that is no object, to objects that are
    // no map. The last one is well formed except for a byte that is not UTF-8 inside a string,
    // which must also count as invalid JSON.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "not valid JSON"},
        {"{\"width\": 3,", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {"{}", "no 'layers'"},
        {R"({"type": "tileset", "name": "terrain", "tilecount": 4})", "'tileset'"},
        {"{\"layers\": [], \"name\": \"\xff\"}", "not valid JSON"},
    };
    for (const auto& [text, messagePart] : cases) {
        SCOPED_TRACE(text);
        const TiledMap map = TiledReader::parseText(text, "");
        expectFailedAndEmpty(map);
        EXPECT_NE(map.statusMessage.find(messagePart), std::string::npos) << map.statusMessage;
    }
}

// An infinite map shows itself in two ways, by its flag or by layers stored in chunks, and either
// one alone must be enough to refuse it.
TEST(TiledReader, RefusesInfiniteMaps)
{
    json map = test::tiledMap(60, 60, 16, {test::tileLayer("Ground", 60, 60, {})});
    map["infinite"] = true;
    TiledMap parsed = parse(map);
    expectFailedAndEmpty(parsed);
    // The file is valid but of a kind the game does not take, so the status is Unsupported and not
    // ParseError.
    EXPECT_EQ(parsed.status, ParseStatus::Unsupported);
    EXPECT_NE(parsed.statusMessage.find("Infinite"), std::string::npos) << parsed.statusMessage;

    // Now the flag says finite while the layer has chunks in place of data, so the refusal has to
    // come from the layer and name it.
    map["infinite"] = false;
    map["layers"][0].erase("data");
    map["layers"][0]["chunks"] = json::array({{{"x", 0}, {"y", 0}, {"width", 16}, {"height", 16}, {"data", {1}}}});
    parsed = parse(map);
    expectFailedAndEmpty(parsed);
    EXPECT_NE(parsed.statusMessage.find("layer 'Ground'"), std::string::npos) << parsed.statusMessage;
}

TEST(TiledReader, RefusesAMapLargerThanALevelAndLayersTooLargeTogether)
{
    // 65536 by 65536 is 2 to the power 32 cells, a product that wraps to 0 in 32 bits. There are
    // no layers, so the map's own size must cause the refusal.
    expectFailedAndEmpty(parse(test::tiledMap(1 << 16, 1 << 16, 16, json::array())));

    // Each layer fits, but together they would not.
    json layers = json::array();
    for (int i = 0; i < 5; ++i)
        layers.push_back(test::tileLayer("L" + std::to_string(i), 1024, 1024, {}));
    // Each layer holds 1,048,576 cells. The message names L4, the fifth, so the first four with
    // 4,194,304 cells together were still accepted and the sum is checked layer by layer.
    const TiledMap parsed = parse(test::tiledMap(60, 60, 16, layers));
    expectFailedAndEmpty(parsed);
    EXPECT_NE(parsed.statusMessage.find("layer 'L4': the map's tile layers hold more than"), std::string::npos)
        << parsed.statusMessage;
}

// Skipped layers do not fail the map: the status stays OK and each leaves one note, in file order.
// The tile layer inside the group is skipped with it and is not lifted to the top level.
TEST(TiledReader, PassesOverImageAndGroupLayersWithANote)
{
    const json group = {{"type", "group"}, {"name", "Decor"},
                        {"layers", {test::tileLayer("Inner", 1, 1, {1})}}};
    const json image = {{"type", "imagelayer"}, {"name", "Sky"}, {"image", "sky.png"}};
    const json map = test::tiledMap(1, 1, 16, {image, test::tileLayer("Ground", 1, 1, {1}), group});
    const TiledMap parsed = parse(map);
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    ASSERT_EQ(parsed.layers.size(), 1u);
    EXPECT_EQ(parsed.layers[0].name, "Ground");
    EXPECT_EQ(parsed.getLayer("Inner"), nullptr);
    ASSERT_EQ(parsed.notes.size(), 2u);
    EXPECT_NE(parsed.notes[0].find("image layer 'Sky'"), std::string::npos) << parsed.notes[0];
    EXPECT_NE(parsed.notes[1].find("group layer 'Decor'"), std::string::npos) << parsed.notes[1];
}

TEST(TiledReader, ReportsAMissingFile)
{
    const TiledMap missing = TiledReader::parseFile("/nonexistent/peaflare/game.tmj");
    expectFailedAndEmpty(missing);
    EXPECT_EQ(missing.status, ParseStatus::FileNotFound);
    EXPECT_NE(missing.statusMessage.find("/nonexistent/peaflare/game.tmj"), std::string::npos);

    test::TempDir dir;
    // A folder exists but cannot be read as a map, and it is reported like a missing file.
    const TiledMap folder = TiledReader::parseFile(dir.path());
    expectFailedAndEmpty(folder);
    EXPECT_EQ(folder.status, ParseStatus::FileNotFound);
}

// Random damage may leave a map that still parses, so no outcome is expected in advance. What must
// hold is that nothing crashes and that a failure comes with a message and without layers or
// tilesets.
TEST(TiledReader, SurvivesDamagedAndHostileBytes)
{
    const std::string original = kSmallMap;
    // The fixed seed makes each run produce the same damage, so a failing text can be produced
    // again.
    std::mt19937 random(1234);
    // These are the characters that steer a JSON parser, along with a byte that is not UTF-8 and
    // the first letters of true, false and null. The zero byte is appended as a char because
    // inside the literal it would end the string early.
    const std::string bytes = std::string("{}[]\",:0123456789-.eE\\u \xff") + '\0' + "tfn";
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % damaged.size();
            // Overwrites a byte, removes up to eight or inserts one. Erasing past the end is
            // harmless, as std::string cuts the count to what is left.
            switch (random() % 3) {
            case 0:
                damaged[at] = bytes[random() % bytes.size()];
                break;
            case 1:
                damaged.erase(at, 1 + random() % 8);
                break;
            default:
                damaged.insert(at, 1, bytes[random() % bytes.size()]);
            }
            // The next edit takes a remainder by the length, so the text must never be empty.
            if (damaged.empty())
                damaged = "{";
        }
        const TiledMap map = TiledReader::parseText(damaged, "");
        if (map.status != ParseStatus::OK) {
            ASSERT_TRUE(map.layers.empty() && map.tilesets.empty()) << damaged;
            ASSERT_FALSE(map.statusMessage.empty()) << damaged;
        }
    }

    // Nesting this deep would exhaust the stack of code that calls itself once per level. The
    // second text puts the nesting inside "layers", so it has an object at its root as a real map
    // does.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    expectFailedAndEmpty(TiledReader::parseText(deep, ""));
    const std::string deepLayer = "{\"layers\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    expectFailedAndEmpty(TiledReader::parseText(deepLayer, ""));
}

// The first file is recognised by its extension alone, since its content is JSON. The other two
// have JSON extensions and are recognised by their content: one has a byte order mark and spaces
// before the XML declaration, the other starts with a line break and goes straight to the map tag.
TEST(TiledReader, TellsATmxMapFromAJsonOne)
{
    test::TempDir dir;
    const std::string reason = "a TMX (XML) map: export it from Tiled as JSON (.tmj)";
    for (const auto& [name, text] :
         std::vector<std::pair<std::string, std::string>>{{"level.tmx", "{}"},
                                                          {"level.tmj", "\xEF\xBB\xBF  <?xml version=\"1.0\"?>\n<map/>"},
                                                          {"level.json", "\n<map version=\"1.8\"></map>"}}) {
        SCOPED_TRACE(name);
        const TiledMap map = TiledReader::parseFile(dir.write(name, text));
        EXPECT_EQ(map.status, ParseStatus::Unsupported);
        EXPECT_NE(map.statusMessage.find(reason), std::string::npos) << map.statusMessage;
    }
}

}
}
