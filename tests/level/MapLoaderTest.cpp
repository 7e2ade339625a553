/*
 * Checks how a parsed Tiled map becomes a playable level: the walk grid, the tileset textures, the
 * tile sprites, the draw layers and the full read and build sequence. Maps are put together as
 * JSON, dumped to text and parsed by TiledReader, so the loader gets what the reader really
 * produces. loadMap comes before buildTileLayers or createTileLayers, because it fills the global
 * WalkGrid and stores the textures in AssetManager that the sprites are later cut from. That state
 * outlives a single test, so the texture tests reset the game on both sides, while the walk grid
 * tests count on loadMap replacing the grid. Printed messages are part of the tested behaviour, so
 * the streams are captured and compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include "app/AssetManager.hpp"
#include "level/LevelFixtures.hpp"
#include "level/MapLoader.hpp"
#include "level/TiledReader.hpp"
#include "physics/WalkGrid.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "support/CapturedFailures.hpp"
#include "support/TestSupport.hpp"

namespace loam {
namespace {

using test::json;

// 3600 ids are 60 rows of 60 tiles, the size gridMap gives a map by default; id 0 means no tile.
std::vector<std::uint32_t> emptyGrid()
{
    return std::vector<std::uint32_t>(3600, 0);
}

// The three vectors are row by row and need width * 60 ids each to fill their layers.
TiledMap gridMap(const std::vector<std::uint32_t>& ground, const std::vector<std::uint32_t>& cows,
                 const std::vector<std::uint32_t>& collider, int width = 60)
{
    const json map = test::tiledMap(width, 60, 16,
                                    {test::tileLayer("Ground", width, 60, ground),
                                     test::tileLayer("Cows", width, 60, cows),
                                     test::tileLayer("Collider", width, 60, collider)});
    TiledMap parsed = TiledReader::parseText(map.dump(), "");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns the map.
    EXPECT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    return parsed;
}

// The raw ids that one cell has in the three layers, and the value WalkGrid must hold there: 1 for
// walkable, 0 for blocked.
struct CellCase {
    std::uint32_t ground, cows, collider;
    int walkable;
};

TEST(MapLoaderWalkGrid, CellIsWalkableOnlyOnGroundWithNothingOnTop)
{
    // A cell is judged by its raw id being nonzero, flip bits included. So kTileFlipDiagonal alone
    // still counts as ground, and a flipped cow tile still blocks.
    const std::vector<CellCase> cases = {
        {0, 0, 0, 0},
        {1, 0, 0, 1},
        {1, 1, 0, 0},
        {1, 0, 1, 0},
        {1, 1, 1, 0},
        {0, 1, 0, 0},
        {0, 0, 1, 0},
        {kTileFlipHorizontal | 3, 0, 0, 1},
        {kTileFlipDiagonal, 0, 0, 1},
        {1, kTileFlipVertical | 2, 0, 0},
        {7, 0, 0xFFFFFFFFu, 0},
    };
    std::vector<std::uint32_t> ground = emptyGrid(), cows = emptyGrid(), collider = emptyGrid();
    // Spreads the cases over the grid so that row and column differ: case 1 lands on index 110,
    // which is row 1, column 50. A grid built with rows and columns swapped would fail. The last
    // case, k = 10, lands on 983, well inside the 3600 cells.
    const auto indexOf = [](std::size_t k) { return k * 97 + 13; };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        ground[indexOf(k)] = cases[k].ground;
        cows[indexOf(k)] = cases[k].cows;
        collider[indexOf(k)] = cases[k].collider;
    }
    test::CaptureStream errors(sf::err());
    MapLoader::loadMap(gridMap(ground, cows, collider), "");

    // The sizes are asserted before the cells are indexed below, since a smaller grid would be
    // read out of bounds.
    ASSERT_EQ(WalkGrid.size(), 60u);
    int walkable = 0;
    for (const std::vector<int>& row : WalkGrid) {
        ASSERT_EQ(row.size(), 60u);
        for (const int cell : row)
            walkable += cell;
    }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::size_t i = indexOf(k);
        EXPECT_EQ(WalkGrid[i / 60][i % 60], cases[k].walkable)
            << "ground " << cases[k].ground << ", cows " << cases[k].cows << ", collider " << cases[k].collider;
    }
    // Only the cases {1, 0, 0}, the horizontally flipped 3 and the lone diagonal flag are
    // walkable. The sum over the whole grid also proves that the cells no case touches stay 0.
    EXPECT_EQ(walkable, 3);
    EXPECT_EQ(errors.text(), "");
}

// Each map has one ground tile inside the limit, placed at its last readable column or row or near
// it, so a grid that is cut short or indexed with the wrong width loses it.
TEST(MapLoaderWalkGrid, HasOneCellPerTileOfTheMapUpTo256EachWay)
{
    const struct {
        int width, height;
        // Indices into the row by row ground data. For the 120 x 90 map, 89 * 120 + 119 is row 89,
        // column 119, the bottom right tile.
        std::vector<std::size_t> groundAt;
        std::size_t rows, columns;
        // Row first, then column: index 60 of the map 61 tiles wide is {0, 60}.
        GridCell walkable;
        // Text the error output must contain, or nullptr when the load has to stay silent.
        const char* problem;
    } cases[] = {
        {61, 60, {60}, 60, 61, {0, 60}, nullptr},
        {120, 90, {89 * 120 + 119}, 90, 120, {89, 119}, nullptr},
        {1, 3, {2}, 3, 1, {2, 0}, nullptr},
        // The tiles past the 256th column or row are not read.
        {300, 2, {300 + 256, 300 + 255}, 2, 256, {1, 255},
         "Walk grid: the map is 300 x 2 tiles, larger than the 256 x 256 the walk grid holds"},
        {3, 257, {256 * 3 + 1, 255 * 3 + 1}, 256, 3, {255, 1}, "larger than the 256 x 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const std::size_t cells = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
        std::vector<std::uint32_t> ground(cells, 0);
        for (const std::size_t i : c.groundAt)
            ground[i] = 1;
        const json map = test::tiledMap(c.width, c.height, 16,
                                        {test::tileLayer("Ground", c.width, c.height, ground),
                                         test::tileLayer("Cows", c.width, c.height, std::vector<std::uint32_t>(cells, 0)),
                                         test::tileLayer("Collider", c.width, c.height, std::vector<std::uint32_t>(cells, 0))});
        const TiledMap parsed = TiledReader::parseText(map.dump(), "");
        ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;

        test::CapturedFailures errors;
        MapLoader::loadMap(parsed, "");
        ASSERT_EQ(WalkGrid.size(), c.rows);
        int walkable = 0;
        for (const std::vector<int>& row : WalkGrid) {
            ASSERT_EQ(row.size(), c.columns);
            walkable += static_cast<int>(std::count(row.begin(), row.end(), 1));
        }
        // The oversized maps set two ground tiles, one just past the limit and one just inside. In
        // the 300 x 2 map these are columns 256 and 255 of row 1. Exactly one walkable cell shows
        // that the outer tile was dropped and not wrapped into another cell.
        EXPECT_EQ(walkable, 1);
        EXPECT_TRUE(isWalkable(WalkGrid, c.walkable));
        if (c.problem)
            EXPECT_NE(errors.text().find(c.problem), std::string::npos) << errors.text();
        else
            EXPECT_EQ(errors.text(), "");
    }
}

// A layer with too few ids is still used for the ids it has, and the cells after them count as
// having no tile. A layer that is absent altogether, here Cows, blocks nothing.
TEST(MapLoaderWalkGrid, MissingOrShortLayersCountAsEmptyWithOneLineEach)
{
    std::vector<std::uint32_t> shortGround(100, 1);
    const json map = test::tiledMap(60, 60, 16,
                                    {test::tileLayer("Ground", 60, 60, shortGround),
                                     test::tileLayer("Collider", 60, 60, std::vector<std::uint32_t>(3599, 0))});
    const TiledMap parsed = TiledReader::parseText(map.dump(), "");
    ASSERT_EQ(parsed.status, ParseStatus::OK);

    test::CapturedFailures errors;
    MapLoader::loadMap(parsed, "");
    EXPECT_EQ(WalkGrid[0][0], 1);
    // The 100 ground ids fill row 0 and the first 40 cells of row 1, so index 99 is [1][39] and
    // index 100, the first one missing, is [1][40].
    EXPECT_EQ(WalkGrid[1][39], 1);
    EXPECT_EQ(WalkGrid[1][40], 0);
    EXPECT_EQ(WalkGrid[59][59], 0);

    const std::string text = errors.text();
    EXPECT_NE(text.find("Walk grid: layer 'Ground' has 100 tile ids, fewer than 3600"), std::string::npos) << text;
    EXPECT_NE(text.find("Walk grid: the map has no layer 'Cows'"), std::string::npos) << text;
    EXPECT_NE(text.find("Walk grid: layer 'Collider' has 3599 tile ids"), std::string::npos) << text;
    // One line per faulty layer, however many ids it lacks: Ground is 3500 short and Collider only
    // one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

TEST(MapLoaderWalkGrid, AFailedParseGivesAnEmptyGridAndTheParseErrorOnly)
{
    const TiledMap failed = TiledReader::parseText("{\"layers\": 3}", "");
    ASSERT_NE(failed.status, ParseStatus::OK);
    // The grid is filled beforehand, so finding it empty afterwards proves that the failed load
    // cleared it and did not just leave it alone.
    WalkGrid.assign(3, std::vector<int>(3, 1));

    // All three streams are captured to pin down where the message goes: one line on standard
    // output and nothing on the other two.
    test::CaptureStream out(std::cout);
    test::CaptureStream errors(std::cerr);
    test::CaptureStream sfmlErrors(sf::err());
    MapLoader::loadMap(failed, "");
    EXPECT_EQ(out.text(), "Parse error: " + failed.statusMessage + "\n");
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(sfmlErrors.text(), "");
    EXPECT_TRUE(WalkGrid.empty());
}

// Loads the same map twice. If loadMap appended to the global grid instead of replacing it, there
// would be 120 rows after the second call.
TEST(MapLoaderWalkGrid, EveryLoadBuildsAFreshGrid)
{
    std::vector<std::uint32_t> ground(3600, 1);
    const TiledMap map = gridMap(ground, emptyGrid(), emptyGrid());
    MapLoader::loadMap(map, "");
    MapLoader::loadMap(map, "");
    EXPECT_EQ(WalkGrid.size(), 60u);
    EXPECT_EQ(WalkGrid[59].size(), 60u);
}

// The asset, render and object managers are singletons shared by the whole test program, so the
// reset runs before a test as well as after it. Otherwise textures, layers or a "map" object from
// one test could decide the outcome of another. GoogleTest makes a new fixture object per test, so
// dir is new each time too.
class MapLoaderTextures : public testing::Test {
protected:
    void SetUp() override { test::resetGame(); }
    void TearDown() override { test::resetGame(); }

    test::TempDir dir;
};

// Writes the pixel's own position into red and green, so a sprite cut from the wrong place shows
// wrong colours. The values wrap at 256, so positions are unique only in images up to 256 pixels
// each way; those used here are at most 64.
sf::Color tileColour(unsigned x, unsigned y)
{
    return sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 200);
}

// One load meets a good image, a missing one and a second tileset with a name already used. The
// failure in the middle must not stop the third from loading.
TEST_F(MapLoaderTextures, LoadsEachTilesetImageAndReportsTheOnesThatFail)
{
    test::writeImage(dir.path() / "images/terrain.png", 48, 32, tileColour);
    test::writeImage(dir.path() / "props.png", 16, 16, tileColour);
    const json map = test::tiledMap(1, 1, 16, {test::tileLayer("Ground", 1, 1, {1})},
                                    {test::tileset("terrain", "images/terrain.png", 1, 6),
                                     test::tileset("missing", "we\"ird\\name.png", 7, 1),
                                     test::tileset("terrain", "props.png", 8, 1)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;

    test::CaptureStream out(std::cout);
    test::CaptureStream errors(sf::err());
    MapLoader::loadMap(parsed, dir.path().string());

    const std::string joined = (dir.path() / "we\"ird\\name.png").string();
    // Builds the quoted form expected on sf::err, with a backslash put before each quote and
    // backslash. Standard output shows the same path without this escaping, so the two checks
    // below use different strings.
    std::string quoted = "\"";
    for (const char c : joined) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += "\"";
    EXPECT_NE(errors.text().find("Could not load texture " + quoted + "\n"), std::string::npos) << errors.text();
    EXPECT_NE(out.text().find("Fehler beim Laden der Textur missing aus der Datei " + joined), std::string::npos);

    // The second "terrain" replaced the first under the shared key.
    const auto terrain = AssetManager::getInstance().getTexture("terrain");
    ASSERT_TRUE(terrain);
    // 16 x 16 is the size of props.png; the first image, 48 x 32, would show here if the earlier
    // texture had been kept.
    EXPECT_EQ(terrain->getSize(), sf::Vector2u(16, 16));
    EXPECT_FALSE(AssetManager::getInstance().getTexture("missing"));
}

// A raw newline in a file name would split a message in two, so it has to be printed as a
// backslash followed by n. The sf::err line also escapes the quotes around x, while the standard
// output line leaves them bare.
TEST_F(MapLoaderTextures, ATilesetImageNamedWithANewlineIsToldInOneLineEach)
{
    const json map = test::tiledMap(1, 1, 16, {test::tileLayer("Ground", 1, 1, {1})},
                                    {test::tileset("odd", "two\nlines \"x\".png", 1, 1)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;

    test::CaptureStream out(std::cout);
    test::CaptureStream errors(sf::err());
    MapLoader::loadMap(parsed, dir.path().string());

    const std::string printed = dir.path().string() + "/two\\nlines";
    EXPECT_NE(errors.text().find("Could not load texture \"" + printed + " \\\"x\\\".png\"\n"), std::string::npos)
        << errors.text();
    const std::string said = out.text();
    EXPECT_NE(said.find("Fehler beim Laden der Textur odd aus der Datei " + printed + " \"x\".png\n"),
              std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

/// The sprite shows the pixels of `rect` in the tileset's own picture, and a sampling that strays
/// one texel past its rectangle meets a copy of the tile's nearest edge texel.
void expectCutFrom(const sf::Sprite& sprite, const sf::Texture& tileset, const sf::IntRect& rect)
{
    // A fatal assertion in here ends only this helper; the calling test carries on with its next
    // tile.
    ASSERT_NE(sprite.getTexture(), nullptr);
    // The sprite may use another texture than the tileset's, so its rectangle and rect are
    // positions in two different pictures. The pixels are compared by their offset within the
    // tile.
    const sf::Image drawn = sprite.getTexture()->copyToImage();
    const sf::Image plain = tileset.copyToImage();
    const sf::IntRect shown = sprite.getTextureRect();
    ASSERT_EQ(shown.width, rect.width);
    ASSERT_EQ(shown.height, rect.height);
    // Makes sure there is a border of at least one texel on all four sides. Without it, the reads
    // at offset -1 and at width or height would leave the image, and a negative position would
    // turn into a huge unsigned one.
    ASSERT_GE(shown.left, 1);
    ASSERT_GE(shown.top, 1);
    ASSERT_LE(shown.left + shown.width + 1, static_cast<int>(drawn.getSize().x));
    ASSERT_LE(shown.top + shown.height + 1, static_cast<int>(drawn.getSize().y));
    // Runs from -1 up to and including the height, which takes in the border around the tile as
    // well as the tile.
    for (int y = -1; y <= rect.height; ++y) {
        for (int x = -1; x <= rect.width; ++x) {
            // Clamping gives the nearest edge texel for a border position. For a tile at left 16
            // with width 16, x = -1 reads column 16 and not 15, which belongs to the neighbouring
            // tile, and x = 16 reads column 31.
            const int fromX = rect.left + std::clamp(x, 0, rect.width - 1);
            const int fromY = rect.top + std::clamp(y, 0, rect.height - 1);
            ASSERT_EQ(drawn.getPixel(static_cast<unsigned>(shown.left + x), static_cast<unsigned>(shown.top + y)),
                plain.getPixel(static_cast<unsigned>(fromX), static_cast<unsigned>(fromY)))
                << "texel " << x << ", " << y << " of the tile at " << rect.left << ", " << rect.top;
        }
    }
}

TEST_F(MapLoaderTextures, PlacesTilesAndCutsTheirRectanglesFromAMultiRowTileset)
{
    // 48 x 32 pixels hold three columns and two rows of 16 pixel tiles, so ids 1 to 6 of the first
    // tileset cover both rows.
    test::writeImage(dir.path() / "terrain.png", 48, 32, tileColour);
    const json map = test::tiledMap(4, 3, 16,
                                    {test::tileLayer("Ground", 4, 3, {1, 0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 9}),
                                     test::objectLayer("Objects", json::array())},
                                    {test::tileset("terrain", "terrain.png", 1, 6),
                                     test::tileset("more", "terrain.png", 7, 6)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    MapLoader::loadMap(parsed, dir.path().string());

    // An object layer keeps its place in the result, but with no tiles and a width of 0.
    const std::vector<TileLayerData> layers = MapLoader::buildTileLayers(parsed);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1].name, "Objects");
    EXPECT_TRUE(layers[1].tiles.empty());
    EXPECT_EQ(layers[1].width, 0);

    const TileLayerData& ground = layers[0];
    EXPECT_EQ(ground.name, "Ground");
    EXPECT_EQ(ground.width, 4);
    EXPECT_EQ(ground.height, 3);
    EXPECT_EQ(ground.tileWidth, 16);
    EXPECT_EQ(ground.tileHeight, 16);
    struct Expected {
        int index;
        sf::Vector2f position;
        sf::IntRect rect;
        const char* texture;
    };
    // Id 0 gives no sprite, so the indices have gaps. Id 4 is the fourth tile of "terrain", the
    // start of its second row, so its rectangle begins at (0, 16). Id 9 belongs to "more", which
    // starts at 7: 9 - 7 = 2 gives the third column at x = 32. It sits at index 11 of a map four
    // tiles wide, column 3 and row 2, hence position (48, 32).
    const std::vector<Expected> expected = {
        {0, {0, 0}, {0, 0, 16, 16}, "terrain"},
        {2, {32, 0}, {16, 0, 16, 16}, "terrain"},
        {3, {48, 0}, {32, 0, 16, 16}, "terrain"},
        {4, {0, 16}, {0, 16, 16, 16}, "terrain"},
        {5, {16, 16}, {16, 16, 16, 16}, "terrain"},
        {6, {32, 16}, {32, 16, 16, 16}, "terrain"},
        {11, {48, 32}, {32, 0, 16, 16}, "more"},
    };
    ASSERT_EQ(ground.tiles.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("tile at index " + std::to_string(expected[k].index));
        const TileSprite& tile = ground.tiles[k];
        EXPECT_EQ(tile.index, expected[k].index);
        EXPECT_EQ(tile.sprite->getPosition(), expected[k].position);
        expectCutFrom(*tile.sprite, *AssetManager::getInstance().getTexture(expected[k].texture), expected[k].rect);
        // An sf::Sprite keeps only a plain pointer to its texture, so the layer data itself has to
        // hold the texture for as long as its sprites are drawn.
        EXPECT_NE(std::find_if(ground.textures.begin(), ground.textures.end(),
                      [&](const auto& held) { return held.get() == tile.sprite->getTexture(); }),
            ground.textures.end());
    }
}

// One map with tiles that cannot be drawn. drawn is the number of sprites still expected, and
// lineParts are pieces of the single line that tells the problem; an empty list means nothing may
// be printed.
struct SkipCase {
    const char* what;
    json map;
    std::size_t drawn;
    std::vector<const char*> lineParts;
};

TEST_F(MapLoaderTextures, SkipsTilesItCannotDrawWithOneLinePerLayer)
{
    test::writeImage(dir.path() / "terrain.png", 32, 16, tileColour);
    test::writeImage(dir.path() / "narrow.png", 8, 64, tileColour);
    const json terrain = test::tileset("terrain", "terrain.png", 1, 2);
    // Eight of the nine ids are nonzero. The "terrain" tileset covers only 1 and 2, which gives
    // five drawn tiles; the two 3s and the 40 are the three skipped ones. A tileset starting at 3
    // with 100 tiles covers those three, which moves them into the texture cases.
    const std::vector<std::uint32_t> ids = {1, 2, 3, 40, 1, 0, 3, 2, 2};
    const std::vector<SkipCase> cases = {
        {"ids no tileset covers", test::tiledMap(3, 3, 16, {test::tileLayer("Ground", 3, 3, ids)}, {terrain}), 5,
         {"'Ground'", "3 tiles have ids no tileset covers"}},
        // Its failed load was told when it failed: its tiles add no line.
        {"a texture that did not load",
         test::tiledMap(3, 3, 16, {test::tileLayer("Ground", 3, 3, ids)},
                        {terrain, test::tileset("gone", "gone.png", 3, 100)}),
         5, {}},
        {"a texture narrower than a tile",
         test::tiledMap(3, 3, 16, {test::tileLayer("Ground", 3, 3, ids)},
                        {terrain, test::tileset("narrow", "narrow.png", 3, 100)}),
         5, {"3 tiles belong to a tileset whose texture is narrower than one tile"}},
        {"a tile size of 0", test::tiledMap(3, 3, 0, {test::tileLayer("Ground", 3, 3, ids)}, {terrain}), 0,
         {"tile size is 0 x 0", "none of its 8 tiles"}},
        {"short data", test::tiledMap(3, 3, 16, {test::tileLayer("Ground", 3, 3, {1, 2, 1})}, {terrain}), 3,
         {"its data holds 3 of its 3 x 3 tile ids"}},
        {"a width of 0", test::tiledMap(3, 3, 16, {test::tileLayer("Ground", 0, 3, {1, 1, 1})}, {terrain}), 0,
         {"it is 0 x 3 tiles"}},
    };
    for (const SkipCase& skip : cases) {
        SCOPED_TRACE(skip.what);
        const TiledMap parsed = TiledReader::parseText(skip.map.dump(), dir.path());
        ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
        {
            // The lines printed while loading are caught and dropped here: these maps have no Cows
            // or Collider layer, and some of the images are missing. The block ends before the
            // next capture starts, so that one holds only what buildTileLayers prints.
            test::CaptureStream out(std::cout);
            test::CaptureStream loadLines(sf::err());
            test::CapturedFailures walkGridLines;
            MapLoader::loadMap(parsed, dir.path().string());
        }
        test::CapturedFailures errors;
        const std::vector<TileLayerData> layers = MapLoader::buildTileLayers(parsed);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].tiles.size(), skip.drawn);
        const std::string text = errors.text();
        if (skip.lineParts.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        // rfind with position 0 can match only at the start, so this checks that the text begins
        // with the prefix.
        EXPECT_EQ(text.rfind("Tile layer 'Ground': ", 0), 0u) << text;
        for (const char* part : skip.lineParts)
            EXPECT_NE(text.find(part), std::string::npos) << text;
        AssetManager::getInstance().clear();
    }
}

// The map has four layers, two of them called "Ground". Draw layers are unique by name, while
// components are made one per map layer, object layers included.
TEST_F(MapLoaderTextures, MakesOneDrawLayerAndComponentPerMapLayer)
{
    test::writeImage(dir.path() / "terrain.png", 16, 16, tileColour);
    const json map = test::tiledMap(2, 1, 16,
                                    {test::tileLayer("Ground", 2, 1, {1, 1}),
                                     test::objectLayer("Objects", json::array()),
                                     test::tileLayer("Ground", 2, 1, {0, 1}),
                                     test::objectLayer("Top", json::array())},
                                    {test::tileset("terrain", "terrain.png", 1, 1)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    MapLoader::loadMap(parsed, dir.path().string());
    GameObject mapObject("map");

    test::CaptureStream errors(std::cerr);
    MapLoader::createTileLayers(mapObject, parsed);
    EXPECT_EQ(errors.text(), "Layer 'Ground' already exists\n");

    const std::vector<RenderManager::Layer>& drawLayers = RenderManager::getInstance().getLayers();
    ASSERT_EQ(drawLayers.size(), 3u);
    EXPECT_EQ(drawLayers[0].name, "Ground");
    EXPECT_EQ(drawLayers[0].order, 0);
    EXPECT_EQ(drawLayers[1].name, "Objects");
    EXPECT_EQ(drawLayers[1].order, 1);
    EXPECT_EQ(drawLayers[2].name, "Top");
    // The order is the layer's index in the map, not a running count of draw layers, so the
    // refused second "Ground" leaves a gap at 2.
    EXPECT_EQ(drawLayers[2].order, 3);
    // The second "Ground" is refused as a draw layer but its component still joins the first.
    EXPECT_EQ(RenderManager::getInstance().getLayerSize("Ground"), 2u);

    ASSERT_EQ(mapObject.getComponents().size(), 4u);
    // Components follow map order, so index 2 is the second "Ground". Its data is {0, 1}, hence a
    // single tile at index 1.
    const auto second = std::dynamic_pointer_cast<TileLayerCmp>(mapObject.getComponents()[2]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getData().tiles.size(), 1u);
    EXPECT_EQ(second->getData().tiles[0].index, 1);
    EXPECT_EQ(&second->getGameObject(), &mapObject);
}

TEST_F(MapLoaderTextures, BuildLevelRunsTheWholeSequenceWithTheTilesetsFromTheMapsFolder)
{
    // The image exists only under levels/, so the texture can load only if the tileset path is
    // resolved against the folder of the map file.
    test::writeImage(dir.path() / "levels/terrain.png", 16, 16, tileColour);
    const json map = test::tiledMap(
        2, 1, 16,
        {test::tileLayer("Ground", 2, 1, {1, 1}),
         test::objectLayer("Objects", {test::mapObject("Player", "Player", 1, 2, 3, 4),
                                       test::mapObject("Cow1", "Cow", 5, 6, 7, 8)}),
         test::objectLayer("Walls", {test::mapObject("Wall", "Collider", 0, 0, 16, 16)})},
        {test::tileset("terrain", "terrain.png", 1, 1)});
    const MapLoader::Level level = MapLoader::readLevel(dir.write("levels/level.tmj", map.dump()));
    EXPECT_EQ(level.file, dir.path() / "levels/level.tmj");

    std::vector<std::string> seen;
    // The callback is called once per object, layer by layer in map order. At that time the draw
    // layers are complete, but the "map" object is not yet registered, so code making objects here
    // cannot look it up.
    const auto mapObject = MapLoader::buildLevel(level, [&](const TiledObject& object, const TiledLayer& layer) {
        // Every draw layer exists before the first object is made.
        EXPECT_EQ(RenderManager::getInstance().getLayers().size(), 3u);
        EXPECT_FALSE(GameObjectManager::getInstance().getGameObject("map"));
        seen.push_back(layer.name + "/" + object.name);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Objects/Player", "Objects/Cow1", "Walls/Wall"}));
    ASSERT_TRUE(mapObject);
    EXPECT_EQ(GameObjectManager::getInstance().getGameObject("map"), mapObject);
    EXPECT_EQ(mapObject->getComponents().size(), 3u);
    // Both cells stay walkable although a Collider object covers the first one: the grid is built
    // from tile layers, and this map has neither a Cows nor a Collider tile layer.
    EXPECT_EQ(WalkGrid, (std::vector<std::vector<int>>{{1, 1}}));
    EXPECT_TRUE(AssetManager::getInstance().getTexture("terrain"));
}

// A failed read does not make buildLevel return null. The caller still gets a registered "map"
// object, only without components or draw layers, and the object callback is not run.
TEST_F(MapLoaderTextures, BuildLevelGoesOnWithAnEmptyMapWhenTheFileIsMissing)
{
    const MapLoader::Level level = MapLoader::readLevel(dir.path() / "missing.tmj");
    EXPECT_EQ(level.kindsProblem, "") << "a map not read has no objects to give defaults to";
    bool called = false;
    test::CaptureStream out(std::cout);
    const auto mapObject
        = MapLoader::buildLevel(level, [&](const TiledObject&, const TiledLayer&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(out.text().rfind("Parse error: ", 0), 0u) << out.text();
    EXPECT_NE(out.text().find("missing.tmj"), std::string::npos);
    ASSERT_TRUE(mapObject);
    EXPECT_TRUE(mapObject->getComponents().empty());
    EXPECT_EQ(GameObjectManager::getInstance().getGameObject("map"), mapObject);
    EXPECT_TRUE(RenderManager::getInstance().getLayers().empty());
}

// The checker lists a types file it cannot use as a note; the game says it on standard error as
// it builds the level, and only then.
TEST_F(MapLoaderTextures, AKindsFileThatCannotBeUsedIsKeptWithTheLevelAndToldWhenItIsBuilt)
{
    const json cowKind = {{"name", "Cow"}, {"properties", json::array({test::stringProperty("Texture", "cow.png")})}};
    dir.write("kinds/types.json", json::array({cowKind}).dump());
    // Cut off in the middle of a value, so the file exists but does not parse.
    dir.write("kinds/broken.json", "[{\"name\": ");
    // The object sets no Texture of its own, so the value read back below can come only from the
    // types file.
    const json map = test::tiledMap(1, 1, 16, {test::objectLayer("Objects", {test::mapObject("Cow1", "Cow", 0, 0, 16, 16)})});
    const std::filesystem::path file = dir.write("level.tmj", map.dump());

    struct Case {
        const char* what;
        std::filesystem::path types;
        std::string texture;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a types file that gives the defaults", dir.path() / "kinds/types.json", "cow.png", nullptr},
        {"no types file", dir.path() / "kinds/none.json", "", "does not exist"},
        {"a broken types file", dir.path() / "kinds/broken.json", "", "is not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test, so the fixture's own reset is not enough: without this, the
        // "map" object built for one case would still be there for the next.
        test::resetGame();
        test::CapturedFailures errors;
        const MapLoader::Level level = MapLoader::readLevel(file, c.types);
        ASSERT_EQ(level.map.status, ParseStatus::OK) << level.map.statusMessage;
        // Reading alone prints nothing, even with a bad types file; the problem waits in
        // kindsProblem until buildLevel tells it.
        EXPECT_EQ(errors.text(), "");
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(level.map.notes.empty()) << level.map.notes.front();
        EXPECT_EQ(level.map.layers[0].objects[0].getPropertyText("Texture"), c.texture);

        // A null callback is accepted even though the map has an object to hand over.
        MapLoader::buildLevel(level, nullptr);
        if (!c.reason) {
            EXPECT_EQ(level.kindsProblem, "");
            // Only "Map: " lines are ruled out, not all output, because this map has no tile
            // layers and the walk grid reports them as absent on the same capture.
            EXPECT_EQ(errors.text().find("Map: "), std::string::npos) << errors.text();
            continue;
        }
        const std::string expected = "object types file '" + c.types.string() + "' ";
        EXPECT_EQ(level.kindsProblem.rfind(expected, 0), 0u) << level.kindsProblem;
        EXPECT_NE(level.kindsProblem.find(c.reason), std::string::npos) << level.kindsProblem;
        EXPECT_NE(level.kindsProblem.find("; objects get only the properties the map gives them"), std::string::npos);
        EXPECT_NE(errors.text().find("Map: " + level.kindsProblem + "\n"), std::string::npos) << errors.text();
    }
}

}
}
