#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#ifdef PEAFLARE_HAVE_ZSTD
#include <zstd.h>
#endif

#include "level/Base64.hpp"
#include "level/Inflate.hpp"
#include "level/LevelFixtures.hpp"
#include "level/TiledReader.hpp"

namespace loam {
namespace {

using test::json;

TiledMap parse(const json& map)
{
    return TiledReader::parseText(map.dump(), "");
}

void expectFailedAndEmpty(const TiledMap& map)
{
    EXPECT_NE(map.status, ParseStatus::OK);
    EXPECT_FALSE(map.statusMessage.empty());
    EXPECT_TRUE(map.layers.empty());
    EXPECT_TRUE(map.tilesets.empty());
    EXPECT_TRUE(map.notes.empty());
}

const char* const kSmallMap = R"({
  "type": "map", "orientation": "orthogonal", "infinite": false,
  "width": 3, "height": 2, "tilewidth": 16, "tileheight": 16,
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

TEST(TiledReader, ReadsTheFieldsTheGameUses)
{
    const TiledMap map = TiledReader::parseText(kSmallMap, "");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tileHeight, 16);
    EXPECT_TRUE(map.notes.empty());

    ASSERT_EQ(map.layers.size(), 3u);
    EXPECT_EQ(map.layers[0].kind, "tilelayer");
    EXPECT_EQ(map.layers[0].tiles, (std::vector<std::uint32_t>{1, 2, 0, 3, 0x80000004u, 6}));
    EXPECT_EQ(map.layers[1].kind, "objectgroup");
    EXPECT_EQ(map.layers[1].width, 0);
    EXPECT_EQ(map.layers[1].height, 0);
    EXPECT_EQ(map.getLayer("Ground"), &map.layers[0]);
    EXPECT_EQ(map.getLayer("ground"), nullptr);

    const std::vector<TiledObject>& objects = map.layers[1].objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].id, 7);
    EXPECT_EQ(objects[0].name, "Player");
    EXPECT_EQ(objects[0].type, "Player");
    EXPECT_EQ(objects[0].x, 100);
    EXPECT_EQ(objects[0].y, 20);
    EXPECT_EQ(objects[0].width, 33);
    EXPECT_EQ(objects[0].height, 47);
    EXPECT_EQ(objects[0].getPropertyText("Texture"), "../Engine/Assets/Farmer.png");
    EXPECT_EQ(objects[0].getPropertyText("Speed"), "");
    EXPECT_EQ(objects[0].getPropertyText("Sheet"), "farmer.png");
    EXPECT_EQ(objects[0].getPropertyText("Missing"), "");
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
    EXPECT_EQ(map.tilesets[1].name, "terrain");
    EXPECT_EQ(map.tilesets[1].image, "other.png");
}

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
    EXPECT_EQ(map.findTileset(5 | kTileFlipHorizontal | kTileFlipDiagonal | kTileRotateHex120), &map.tilesets[2]);
}

TEST(TiledTileset, CoverageNeverWrapsRound)
{
    TiledTileset empty;
    empty.firstgid = 1;
    EXPECT_FALSE(empty.covers(0));
    EXPECT_FALSE(empty.covers(1));
    TiledTileset toTheTop;
    toTheTop.firstgid = 0xFFFFFFF0u;
    toTheTop.tilecount = 0x20;
    EXPECT_TRUE(toTheTop.covers(0xFFFFFFFFu));
    EXPECT_FALSE(toTheTop.covers(3));
}

struct Encoding {
    const char* name;
    const char* compression;
};

class TiledReaderEncoding : public testing::TestWithParam<Encoding> {};

TEST_P(TiledReaderEncoding, DecodesTheSameIdsAsPlainData)
{
    const std::vector<std::uint32_t> ids = {0, 1, 0x80000002u, 0x40000003u, 0x20000104u, 0x1000FFFFu,
                                            0xE0000005u, 255, 256, 65536};
    const std::vector<std::uint8_t> bytes = test::littleEndian(ids);
    const std::string compression = GetParam().compression;
    std::vector<std::uint8_t> packed = bytes;
    if (compression == "zlib")
        packed = test::deflateBytes(bytes, false);
    else if (compression == "gzip")
        packed = test::deflateBytes(bytes, true);
#ifdef PEAFLARE_HAVE_ZSTD
    else if (compression == "zstd") {
        packed.resize(ZSTD_compressBound(bytes.size()));
        packed.resize(ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3));
    }
#endif
    json layer = test::tileLayer("Ground", 5, 2, {});
    layer["encoding"] = "base64";
    layer["data"] = test::encodeBase64(packed);
    if (std::string(GetParam().name) != "base64-no-compression-field")
        layer["compression"] = compression;

    const TiledMap map = parse(test::tiledMap(5, 2, 16, {layer}));
    if (compression == "zstd" && !zstdAvailable()) {
        expectFailedAndEmpty(map);
        EXPECT_EQ(map.status, ParseStatus::Unsupported);
        EXPECT_NE(map.statusMessage.find("zstd"), std::string::npos) << map.statusMessage;
        return;
    }
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].tiles, ids);
}

INSTANTIATE_TEST_SUITE_P(AllTiledWrites, TiledReaderEncoding,
                         testing::Values(Encoding{"base64-empty-compression", ""},
                                         Encoding{"base64-no-compression-field", ""},
                                         Encoding{"zlib", "zlib"}, Encoding{"gzip", "gzip"},
                                         Encoding{"zstd", "zstd"}),
                         [](const testing::TestParamInfo<Encoding>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

struct BrokenData {
    const char* what;
    std::string compression;
    std::string data;
    const char* messagePart;
};

TEST(TiledReader, RefusesTileDataOfTheWrongLength)
{
    const std::vector<std::uint8_t> fourIds = test::littleEndian({1, 2, 3, 4});
    std::vector<std::uint8_t> zlibCut = test::deflateBytes(fourIds, false);
    zlibCut.resize(zlibCut.size() / 2);
    const std::vector<BrokenData> cases = {
        {"three ids for four cells", "", test::encodeBase64(test::littleEndian({1, 2, 3})), "needs 16"},
        {"five ids for four cells", "", test::encodeBase64(test::littleEndian({1, 2, 3, 4, 5})), "needs 16"},
        {"an odd byte", "", test::encodeBase64({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0}), "needs 16"},
        {"not base64", "", "AAAA*AAA", "base64"},
        {"longer after inflating", "zlib", test::encodeBase64(test::deflateBytes(test::littleEndian({1, 2, 3, 4, 5}), false)), "more than"},
        {"shorter after inflating", "gzip", test::encodeBase64(test::deflateBytes(test::littleEndian({1, 2, 3}), true)), "needs 16"},
        {"cut short", "zlib", test::encodeBase64(zlibCut), "zlib"},
        {"gzip that is zlib", "gzip", test::encodeBase64(test::deflateBytes(fourIds, false)), "gzip"},
        {"unknown compression", "lzma", test::encodeBase64(fourIds), "lzma"},
    };
    for (const BrokenData& broken : cases) {
        json layer = test::tileLayer("Ground", 2, 2, {});
        layer["encoding"] = "base64";
        layer["compression"] = broken.compression;
        layer["data"] = broken.data;
        const TiledMap map = parse(test::tiledMap(2, 2, 16, {layer}));
        SCOPED_TRACE(broken.what);
        expectFailedAndEmpty(map);
        EXPECT_NE(map.statusMessage.find("layer 'Ground'"), std::string::npos) << map.statusMessage;
        EXPECT_NE(map.statusMessage.find(broken.messagePart), std::string::npos) << map.statusMessage;
    }
}

TEST(TiledReader, KeepsShortArrayDataForTheLoaderToReport)
{
    const TiledMap map = parse(test::tiledMap(60, 60, 16, {test::tileLayer("Ground", 60, 60, {1, 1, 1})}));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.layers[0].tiles.size(), 3u);
}

TEST(TiledReader, NotesIdsBeyondTheLayerSize)
{
    const TiledMap map = parse(test::tiledMap(2, 1, 16, {test::tileLayer("Ground", 2, 1, {1, 2, 3, 4})}));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.layers[0].tiles, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    ASSERT_EQ(map.notes.size(), 1u);
    EXPECT_NE(map.notes[0].find("layer 'Ground'"), std::string::npos);
}

struct WrongValue {
    json::json_pointer where;
    json value;
    const char* messagePart;
};

TEST(TiledReader, RefusesValuesOfTheWrongTypeOrRangeNamingTheField)
{
    const json good = test::tiledMap(
        2, 1, 16,
        {test::tileLayer("Ground", 2, 1, {1, 0}),
         test::objectLayer("Objects", {test::mapObject("Player", "Player", 10, 20, 32, 32,
                                                       {test::stringProperty("Texture", "a.png")})})},
        {test::tileset("terrain", "terrain.png", 1, 4)});
    ASSERT_EQ(parse(good).status, ParseStatus::OK);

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
    };
    for (const WrongValue& wrong : cases) {
        json map = good;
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

TEST(TiledReader, RefusesInfiniteMaps)
{
    json map = test::tiledMap(60, 60, 16, {test::tileLayer("Ground", 60, 60, {})});
    map["infinite"] = true;
    TiledMap parsed = parse(map);
    expectFailedAndEmpty(parsed);
    EXPECT_EQ(parsed.status, ParseStatus::Unsupported);
    EXPECT_NE(parsed.statusMessage.find("Infinite"), std::string::npos) << parsed.statusMessage;

    map["infinite"] = false;
    map["layers"][0].erase("data");
    map["layers"][0]["chunks"] = json::array({{{"x", 0}, {"y", 0}, {"width", 16}, {"height", 16}, {"data", {1}}}});
    parsed = parse(map);
    expectFailedAndEmpty(parsed);
    EXPECT_NE(parsed.statusMessage.find("layer 'Ground'"), std::string::npos) << parsed.statusMessage;
}

TEST(TiledReader, RefusesAbsurdSizesBeforeAllocating)
{
    json layer = test::tileLayer("Ground", 100000, 100000, {});
    layer["encoding"] = "base64";
    layer["compression"] = "zlib";
    layer["data"] = test::encodeBase64(test::deflateBytes(std::vector<std::uint8_t>(4096, 0), false));
    TiledMap parsed = parse(test::tiledMap(60, 60, 16, {layer}));
    expectFailedAndEmpty(parsed);
    EXPECT_NE(parsed.statusMessage.find("100000 x 100000"), std::string::npos) << parsed.statusMessage;

    // Each layer fits, but together they would not.
    json layers = json::array();
    for (int i = 0; i < 5; ++i)
        layers.push_back(test::tileLayer("L" + std::to_string(i), 1024, 1024, {}));
    parsed = parse(test::tiledMap(60, 60, 16, layers));
    expectFailedAndEmpty(parsed);
    EXPECT_NE(parsed.statusMessage.find("together"), std::string::npos) << parsed.statusMessage;

    parsed = parse(test::tiledMap(1 << 16, 1 << 16, 16, json::array()));
    expectFailedAndEmpty(parsed);
}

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

TEST(TiledReader, ReadsExternalJsonTilesetsBesideTheMap)
{
    test::TempDir dir;
    dir.write("tilesets/terrain.tsj",
              R"({"type": "tileset", "name": "terrain", "image": "../images/terrain.png", "tilecount": 8,
                  "tilewidth": 16, "tileheight": 16, "columns": 4, "imagewidth": 64, "imageheight": 32})");
    dir.write("props.json", R"({"name": "props", "image": "props.png", "tilecount": 2, "firstgid": 99})");
    const json map = test::tiledMap(1, 1, 16, {test::tileLayer("Ground", 1, 1, {1})},
                                    {{{"firstgid", 1}, {"source", "tilesets/terrain.tsj"}},
                                     {{"firstgid", 9}, {"source", "props.json"}}});
    const std::filesystem::path file = dir.write("level.tmj", map.dump());

    const TiledMap parsed = TiledReader::parseFile(file);
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    ASSERT_EQ(parsed.tilesets.size(), 2u);
    EXPECT_EQ(parsed.tilesets[0].name, "terrain");
    EXPECT_EQ(parsed.tilesets[0].image, "images/terrain.png");
    EXPECT_EQ(parsed.tilesets[0].firstgid, 1u);
    EXPECT_EQ(parsed.tilesets[0].tilecount, 8u);
    EXPECT_EQ(parsed.tilesets[0].source, "tilesets/terrain.tsj");
    EXPECT_EQ(parsed.tilesets[1].image, "props.png");
    EXPECT_EQ(parsed.tilesets[1].firstgid, 9u);
}

TEST(TiledReader, RefusesTilesetsItCannotReadNamingTheFile)
{
    test::TempDir dir;
    dir.write("terrain.tsx", "<?xml version=\"1.0\"?><tileset name=\"terrain\"/>");
    dir.write("broken.tsj", "{\"name\": ");
    dir.write("wrong.tsj", R"({"name": "wrong", "tilecount": "eight"})");
    const std::vector<std::pair<std::string, std::vector<const char*>>> cases = {
        {"terrain.tsx", {"'terrain.tsx'", "XML", "Embed", ".tsj"}},
        {"terrain.png", {"'terrain.png'", "not a JSON tileset"}},
        {"missing.tsj", {"missing.tsj", "does not exist"}},
        {"broken.tsj", {"broken.tsj", "not valid JSON"}},
        {"wrong.tsj", {"wrong.tsj", "'tilecount'"}},
    };
    for (const auto& [source, messageParts] : cases) {
        SCOPED_TRACE(source);
        const json map = test::tiledMap(1, 1, 16, {test::tileLayer("Ground", 1, 1, {1})},
                                        {{{"firstgid", 1}, {"source", source}}});
        const TiledMap parsed = TiledReader::parseFile(dir.write("level.tmj", map.dump()));
        expectFailedAndEmpty(parsed);
        for (const char* part : messageParts)
            EXPECT_NE(parsed.statusMessage.find(part), std::string::npos) << parsed.statusMessage;
    }
}

TEST(TiledReader, ReportsAMissingFile)
{
    const TiledMap missing = TiledReader::parseFile("/nonexistent/peaflare/game.tmj");
    expectFailedAndEmpty(missing);
    EXPECT_EQ(missing.status, ParseStatus::FileNotFound);
    EXPECT_NE(missing.statusMessage.find("/nonexistent/peaflare/game.tmj"), std::string::npos);

    test::TempDir dir;
    const TiledMap folder = TiledReader::parseFile(dir.path());
    expectFailedAndEmpty(folder);
    EXPECT_EQ(folder.status, ParseStatus::FileNotFound);
}

TEST(TiledReader, SurvivesDamagedAndHostileBytes)
{
    const std::string original = kSmallMap;
    std::mt19937 random(1234);
    const std::string bytes = std::string("{}[]\",:0123456789-.eE\\u \xff") + '\0' + "tfn";
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % damaged.size();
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
            if (damaged.empty())
                damaged = "{";
        }
        const TiledMap map = TiledReader::parseText(damaged, "");
        if (map.status != ParseStatus::OK) {
            ASSERT_TRUE(map.layers.empty() && map.tilesets.empty()) << damaged;
            ASSERT_FALSE(map.statusMessage.empty()) << damaged;
        }
    }

    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    expectFailedAndEmpty(TiledReader::parseText(deep, ""));
    const std::string deepLayer = "{\"layers\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    expectFailedAndEmpty(TiledReader::parseText(deepLayer, ""));
}

TEST(Base64, DecodesWithAndWithoutPadding)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"TQ==", "M"}, {"TQ", "M"}, {"TWE=", "Ma"}, {"TWFu", "Man"}, {"TW\nFu IA==", "Man "},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(decodeBase64(text, out)) << text;
        EXPECT_EQ(std::string(out.begin(), out.end()), expected) << text;
    }
    for (const std::string bad : {"T", "TWFuT", "TQ=x", "TW-u", "TW\xc3\xa4u"}) {
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(decodeBase64(bad, out)) << bad;
    }
}

/// A map in levels/ of a scratch folder whose one object is `object`, beside a cow template in
/// levels/templates/ whose "file" property is written relative to the template.
class TemplateTest : public testing::Test {
protected:
    void SetUp() override
    {
        const json cowTemplate = {
            {"type", "template"},
            {"object", {{"name", "Cow"}, {"type", "Cow"}, {"width", 32}, {"height", 24}, {"gid", 3},
                        {"properties", json::array({test::stringProperty("Texture", "../Engine/Assets/Characters/Cow.png"),
                                                    {{"name", "Sheet"}, {"type", "file"}, {"value", "../sheets/cow.png"}},
                                                    {{"name", "Speed"}, {"type", "int"}, {"value", 3}}})}}},
            {"tileset", {{"firstgid", 1}, {"source", "../terrain.tsj"}}}};
        dir.write("levels/templates/cow.tj", cowTemplate.dump());
        dir.write("levels/templates/bell.tj",
                  R"({"type": "template", "object": {"class": "Patch", "width": 96, "height": 64, "template": "cow.tj"}})");
        dir.write("levels/templates/broken.tj", R"({"type": "template", "object": {"name": )");
        dir.write("levels/templates/empty.tj", R"({"type": "template"})");
        dir.write("levels/templates/cow.tx", R"(<?xml version="1.0"?><template><object name="Cow"/></template>)");
    }

    TiledMap read(const json& object)
    {
        const json map = test::tiledMap(2, 2, 16, {test::objectLayer("Objects", json::array({object}))});
        return TiledReader::parseFile(dir.write("levels/level.tmj", map.dump()));
    }

    std::string inLevels(const std::string& name) const
    {
        return (dir.path() / "levels" / name).lexically_normal().generic_string();
    }

    test::TempDir dir;
};

TEST_F(TemplateTest, AnObjectTakesWhatItsTemplateHoldsAndOverridesItWithItsOwn)
{
    struct Case {
        const char* what;
        json object;
        std::string name, type;
        int x, width, height;
        std::vector<std::pair<std::string, std::string>> texts;
        std::size_t propertyCount;
    };
    const json at = {{"id", 4}, {"x", 40.5}, {"y", 8}};
    const auto with = [&](json extra) {
        json object = at;
        object.update(extra);
        return object;
    };
    const std::string cowTexture = "../Engine/Assets/Characters/Cow.png";
    const std::vector<Case> cases = {
        {"everything from the template", with({{"template", "templates/cow.tj"}}), "Cow", "Cow", 40, 32, 24,
         {{"Texture", cowTexture}, {"Sheet", inLevels("sheets/cow.png")}, {"Speed", ""}}, 3},
        {"its own name, size and Texture", with({{"template", "templates/cow.tj"}, {"name", "Cow7"}, {"width", 16}, {"height", 8},
                                                 {"properties", json::array({test::stringProperty("Texture", "mine.png")})}}),
         "Cow7", "Cow", 40, 16, 8, {{"Texture", "mine.png"}, {"Sheet", inLevels("sheets/cow.png")}}, 3},
        {"a width alone, which Tiled does not take as a size", with({{"template", "templates/cow.tj"}, {"width", 16}}),
         "Cow", "Cow", 40, 32, 24, {}, 3},
        {"its own file property, relative to the map",
         with({{"template", "templates/cow.tj"},
               {"properties", json::array({{{"name", "Sheet"}, {"type", "file"}, {"value", "art/own.png"}},
                                           test::stringProperty("Extra", "x")})}}),
         "Cow", "Cow", 40, 32, 24, {{"Sheet", inLevels("art/own.png")}, {"Extra", "x"}}, 4},
        {"its own type, even an empty one", with({{"template", "templates/cow.tj"}, {"type", ""}}), "Cow", "", 40, 32,
         24, {{"Texture", cowTexture}}, 3},
        {"a class from a newer Tiled, and no nested template", with({{"template", "templates/bell.tj"}, {"name", "Bed"}}),
         "Bed", "Patch", 40, 96, 64, {}, 0},
        {"a file property naming an absolute path",
         with({{"name", "Rock"}, {"type", "Collider"},
               {"properties", json::array({{{"name", "Sheet"}, {"type", "file"}, {"value", "/srv/rock.png"}}})}}),
         "Rock", "Collider", 40, 0, 0, {{"Sheet", "/srv/rock.png"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TiledMap map = read(c.object);
        ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
        EXPECT_TRUE(map.problems.empty()) << map.problems.front();
        const TiledObject& object = map.layers[0].objects[0];
        EXPECT_EQ(object.id, 4);
        EXPECT_EQ(object.name, c.name);
        EXPECT_EQ(object.type, c.type);
        EXPECT_EQ(object.x, c.x);
        EXPECT_EQ(object.y, 8);
        EXPECT_EQ(object.width, c.width);
        EXPECT_EQ(object.height, c.height);
        EXPECT_EQ(object.properties.size(), c.propertyCount);
        for (const auto& [name, text] : c.texts)
            EXPECT_EQ(object.getPropertyText(name), text) << name;
    }
}

TEST_F(TemplateTest, ATemplateTheGameCannotUseLeavesTheObjectAsWrittenAndSaysWhy)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"templates/cow.tx", "is an XML template, which the game cannot read; open it in Tiled and save it as a JSON "
                             "template (.tj)"},
        {"templates/gone.tj", "does not exist"},
        {"templates/broken.tj", "is not valid JSON"},
        {"templates/empty.tj", "is not a Tiled object template"},
        {"templates", "is not a regular file"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        const TiledMap map = read({{"id", 1}, {"template", file}, {"name", "Cow1"}, {"x", 5}, {"y", 6}});
        ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
        ASSERT_EQ(map.problems.size(), 1u);
        EXPECT_NE(map.problems[0].find("object 'Cow1' in layer 'Objects': its template '" + file + "'"),
                  std::string::npos) << map.problems[0];
        EXPECT_NE(map.problems[0].find(reason), std::string::npos) << map.problems[0];
        const TiledObject& object = map.layers[0].objects[0];
        EXPECT_EQ(object.name, "Cow1");
        EXPECT_EQ(object.type, "");
        EXPECT_EQ(object.x, 5);
        EXPECT_TRUE(object.properties.empty());
        EXPECT_EQ(object.templateFile, file);
    }
}

TEST_F(TemplateTest, AFileTemplateIsReadOnceAndItsProblemToldOnce)
{
    json objects = json::array();
    for (int i = 0; i < 300; ++i) {
        objects.push_back({{"id", i + 1}, {"name", "Cow" + std::to_string(i)}, {"template", "templates/cow.tj"}});
        objects.push_back({{"id", i + 1001}, {"name", "Odd" + std::to_string(i)}, {"template", "templates/cow.tx"}});
    }
    const json level = test::tiledMap(2, 2, 16, {test::objectLayer("Objects", objects)});
    const TiledMap map = TiledReader::parseFile(dir.write("levels/many.tmj", level.dump()));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.problems.size(), 1u);
    EXPECT_EQ(map.layers[0].objects[598].getPropertyText("Texture"), "../Engine/Assets/Characters/Cow.png");
}

TEST_F(TemplateTest, TemplatesTooLargeForALevelAreNotRead)
{
    const std::string padding(1000 * 1000, 'x');
    json objects = json::array();
    for (int i = 0; i < 18; ++i) {
        const std::string name = "big" + std::to_string(i) + ".tj";
        dir.write("levels/" + name, json({{"object", {{"type", "Cow"}, {"name", padding}}}}).dump());
        objects.push_back({{"id", i + 1}, {"template", name}});
    }
    dir.write("levels/huge.tj", std::string(2 * 1000 * 1000, ' ') + "{}");
    objects.push_back({{"id", 99}, {"template", "huge.tj"}});
    const json level = test::tiledMap(2, 2, 16, {test::objectLayer("Objects", objects)});
    const TiledMap map = TiledReader::parseFile(dir.write("levels/big.tmj", level.dump()));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    ASSERT_EQ(map.problems.size(), 3u);
    EXPECT_NE(map.problems[0].find("'big16.tj' is not read: a level's templates may hold at most 16777216 bytes"),
              std::string::npos) << map.problems[0];
    EXPECT_NE(map.problems[2].find("more than a level's file can be"), std::string::npos) << map.problems[2];
    EXPECT_EQ(map.layers[0].objects[15].type, "Cow");
    EXPECT_EQ(map.layers[0].objects[16].type, "");
}

TEST_F(TemplateTest, AnObjectOfAKnownTypeGetsTheDefaultsOfWhatItLeavesOut)
{
    const json types = json::array(
        {{{"name", "Cow"}, {"color", "#ffd0743c"},
          {"properties", json::array({test::stringProperty("Texture", "cow.png"), test::stringProperty("Sound", "moo"),
                                      {{"name", "Sheet"}, {"type", "file"}, {"value", "art/cow.png"}}})}},
         {{"name", "Collider"}, {"properties", json::array()}}});
    std::string problem;
    const TiledObjectTypes read = TiledReader::parseObjectTypesFile(dir.write("kinds/types.json", types.dump()), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_EQ(read.size(), 2u);

    const json objects = json::array({
        {{"id", 1}, {"name", "Bare"}, {"type", "Cow"}},
        {{"id", 2}, {"name", "Own"}, {"type", "Cow"}, {"properties", json::array({test::stringProperty("Texture", "mine.png")})}},
        {{"id", 3}, {"name", "FromTemplate"}, {"template", "templates/cow.tj"}},
        {{"id", 4}, {"name", "Lower"}, {"type", "cow"}},
    });
    TiledMap map = TiledReader::parseFile(
        dir.write("levels/level.tmj", test::tiledMap(2, 2, 16, {test::objectLayer("Objects", objects)}).dump()));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    map.applyObjectTypes(read);
    const std::vector<TiledObject>& placed = map.layers[0].objects;
    const std::string sheet = (dir.path() / "kinds/art/cow.png").lexically_normal().generic_string();
    struct Expected {
        std::string texture, sound, sheet;
        std::size_t count;
    };
    const Expected expected[] = {{"cow.png", "moo", sheet, 3},
                                 {"mine.png", "moo", sheet, 3},
                                 {"../Engine/Assets/Characters/Cow.png", "moo", inLevels("sheets/cow.png"), 4},
                                 {"", "", "", 0}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].name);
        EXPECT_EQ(placed[i].getPropertyText("Texture"), expected[i].texture);
        EXPECT_EQ(placed[i].getPropertyText("Sound"), expected[i].sound);
        EXPECT_EQ(placed[i].getPropertyText("Sheet"), expected[i].sheet);
        EXPECT_EQ(placed[i].properties.size(), expected[i].count);
    }

    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"[{\"name\": ", "is not valid JSON"}, {"{\"Cow\": []}", "is not a list of Tiled object types"},
             {"[{\"name\": \"Cow\", \"properties\": 3}]", "'properties' must be a list"}}) {
        SCOPED_TRACE(text);
        problem.clear();
        EXPECT_TRUE(TiledReader::parseObjectTypesFile(dir.write("kinds/broken.json", text), problem).empty());
        EXPECT_NE(problem.find("kinds/broken.json"), std::string::npos) << problem;
        EXPECT_NE(problem.find(reason), std::string::npos) << problem;
    }
}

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
