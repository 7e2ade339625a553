/*
 * Checks how a map's list of tilesets is read, whether an entry holds the tileset itself or names
 * a file in "source". The helper readTilesets wraps a list in a map's JSON and returns the
 * tilesets, error and notes together. Tests with external files write them to a TempDir and pass
 * its path as the map's folder. The last test covers the question of whether an id belongs to a
 * tileset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelFixtures.hpp"
#include "level/TiledTilesets.hpp"

namespace loam {
namespace {

using test::json;

/// The tilesets of a map whose "tilesets" are `list`, read from `mapFolder`.
struct TilesetsRead {
    bool read = false;
    std::vector<TiledTileset> tilesets;
    TiledFields fields;
    std::vector<std::string> notes;
};

TilesetsRead readTilesets(const json& list, const std::filesystem::path& mapFolder = "")
{
    TilesetsRead result;
    result.read = readTiledTilesets(result.fields, json{{"tilesets", list}}, mapFolder, result.tilesets, result.notes);
    return result;
}

TEST(TiledTilesets, ReadsExternalJsonTilesetsBesideTheMap)
{
    test::TempDir dir;
    // The image path is relative to the tileset file. From "tilesets/", "../images/terrain.png"
    // has to become "images/terrain.png", which is relative to the map.
    dir.write("tilesets/terrain.tsj",
              R"({"type": "tileset", "name": "terrain", "image": "../images/terrain.png", "tilecount": 8,
                  "tilewidth": 16, "tileheight": 16, "columns": 4, "imagewidth": 64, "imageheight": 32})");
    dir.write("props.json", R"({"name": "props", "image": "props.png", "tilecount": 2, "firstgid": 99})");
    // Terrain has 8 tiles from id 1, so it takes ids 1 to 8 and props follows at 9.
    const TilesetsRead result = readTilesets(
        {{{"firstgid", 1}, {"source", "tilesets/terrain.tsj"}}, {{"firstgid", 9}, {"source", "props.json"}}}, dir.path());
    ASSERT_TRUE(result.read) << result.fields.getError();
    ASSERT_EQ(result.tilesets.size(), 2u);
    const TiledTileset& terrain = result.tilesets[0];
    EXPECT_EQ(terrain.name, "terrain");
    EXPECT_EQ(terrain.image, "images/terrain.png");
    EXPECT_EQ(terrain.firstgid, 1u);
    EXPECT_EQ(terrain.tilecount, 8u);
    EXPECT_EQ(terrain.columns, 4);
    EXPECT_EQ(terrain.imageHeight, 32);
    EXPECT_EQ(terrain.source, "tilesets/terrain.tsj");
    // The map's firstgid holds, not the one the file writes.
    EXPECT_EQ(result.tilesets[1].image, "props.png");
    EXPECT_EQ(result.tilesets[1].firstgid, 9u);
    EXPECT_TRUE(result.notes.empty());
}

TEST(TiledTilesets, RefusesTilesetsItCannotReadNamingTheFile)
{
    test::TempDir dir;
    dir.write("terrain.tsx", "<?xml version=\"1.0\"?><tileset name=\"terrain\"/>");
    dir.write("broken.tsj", "{\"name\": ");
    dir.write("wrong.tsj", R"({"name": "wrong", "tilecount": "eight"})");
    dir.write("list.tsj", "[]");
    struct Case {
        std::string source;
        ParseStatus status;
        // Each of these must occur somewhere in the error, which leaves the wording between them
        // free.
        std::vector<const char*> messageParts;
    };
    // No terrain.png is written, yet the expected failure is Unsupported and not a missing file,
    // so the name has to be judged before the file is looked for. list.tsj is valid JSON but holds
    // an array where a tileset object is needed.
    const std::vector<Case> cases = {
        {"terrain.tsx", ParseStatus::Unsupported, {"'terrain.tsx'", "XML", "Embed", ".tsj"}},
        {"terrain.png", ParseStatus::Unsupported, {"'terrain.png'", "not a JSON tileset"}},
        {"missing.tsj", ParseStatus::ParseError, {"missing.tsj", "does not exist"}},
        {"broken.tsj", ParseStatus::ParseError, {"broken.tsj", "not valid JSON"}},
        {"wrong.tsj", ParseStatus::ParseError, {"wrong.tsj", "'tilecount'"}},
        {"list.tsj", ParseStatus::ParseError, {"list.tsj", "is not a Tiled tileset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const TilesetsRead result = readTilesets({{{"firstgid", 1}, {"source", c.source}}}, dir.path());
        EXPECT_FALSE(result.read);
        EXPECT_EQ(result.fields.getStatus(), c.status);
        for (const char* part : c.messageParts)
            EXPECT_NE(result.fields.getError().find(part), std::string::npos) << result.fields.getError();
    }
}

TEST(TiledTilesets, NamesATilesetWithoutAFirstIdAndNotesAnImageCollection)
{
    const TilesetsRead noFirst = readTilesets({{{"name", "terrain"}, {"image", "terrain.png"}}});
    EXPECT_FALSE(noFirst.read);
    EXPECT_EQ(noFirst.fields.getError(), "tileset 'terrain' has no 'firstgid'");

    // A missing image, unlike a missing firstgid, does not stop the read: the tileset stays in the
    // list and a note is added.
    const TilesetsRead collection = readTilesets({{{"firstgid", 1}, {"name", "props"}, {"tilecount", 3}}});
    ASSERT_TRUE(collection.read) << collection.fields.getError();
    ASSERT_EQ(collection.tilesets.size(), 1u);
    ASSERT_EQ(collection.notes.size(), 1u);
    EXPECT_EQ(collection.notes[0], "tileset 'props' has no single image (an image collection); its tiles cannot be drawn");
}

TEST(TiledTileset, CoverageNeverWrapsRound)
{
    // With its tile count left at the default, a tileset covers no id, not even its own firstgid.
    TiledTileset empty;
    empty.firstgid = 1;
    EXPECT_FALSE(empty.covers(0));
    EXPECT_FALSE(empty.covers(1));
    TiledTileset toTheTop;
    // In 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10, so comparing with that end would wrongly leave
    // out 0xFFFFFFFF. Subtracting alone fails the other way: 3 - 0xFFFFFFF0 wraps to 0x13, which
    // is below 0x20, so id 3 would seem covered.
    toTheTop.firstgid = 0xFFFFFFF0u;
    toTheTop.tilecount = 0x20;
    EXPECT_TRUE(toTheTop.covers(0xFFFFFFFFu));
    EXPECT_FALSE(toTheTop.covers(3));
}

}
}
