/*
 * Draws one row of the same tile under different flip flags and compares each result, pixel by
 * pixel, with the arrangement expected for it. The map is built as JSON, parsed, loaded and turned
 * into layer data before a single layer component draws it into a target at one pixel per world
 * unit. The pixels are then read back as letters, so that a failure shows a pattern such as
 * "BA/DC".
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Err.hpp>

#include "app/AssetManager.hpp"
#include "level/LevelFixtures.hpp"
#include "level/MapLoader.hpp"
#include "level/TiledReader.hpp"
#include "scene/GameObject.hpp"
#include "scene/TileLayerCmp.hpp"
#include "support/TestSupport.hpp"

namespace loam {
namespace {

using test::json;

// The letters A to D are the tile under test; x fills the neighbouring tile, so it shows up if
// sampling strays there, and a dot is the clear colour of an undrawn pixel.
const std::map<char, sf::Color> kColours = {
    {'A', sf::Color::Red}, {'B', sf::Color::Green}, {'C', sf::Color::Blue}, {'D', sf::Color::White},
    {'x', sf::Color(60, 60, 60)}, {'.', sf::Color::Black},
};

char letterOf(sf::Color colour)
{
    for (const auto& [letter, known] : kColours) {
        if (known == colour)
            return letter;
    }
    return '?';
}

struct FlipCase {
    std::uint32_t flags;
    const char* shown; // top row, then bottom row, as Tiled shows the tile
};

TEST(TileLayerCmp, DrawsFlippedTilesAsTiledShowsThem)
{
    test::resetGame();
    test::TempDir dir;
    // Two 2 x 2 tiles side by side; the second reads A B over C D.
    test::writeImage(dir.path() / "tiles.png", 4, 2, [](unsigned x, unsigned y) {
        if (x < 2)
            return kColours.at('x');
        // Pixel (3, 1) gives index 1 * 2 + (3 - 2) = 3, which is D.
        return kColours.at("ABCD"[y * 2 + (x - 2)]);
    });
    // The diagonal flip swaps B and C and comes before the others: AB/CD turns into AC/BD, then a
    // horizontal flip gives CA/DB. The other order would give BD/AC, which is the diagonal and
    // vertical row.
    const std::vector<FlipCase> cases = {
        {0, "AB/CD"},
        {kTileFlipHorizontal, "BA/DC"},
        {kTileFlipVertical, "CD/AB"},
        {kTileFlipHorizontal | kTileFlipVertical, "DC/BA"},
        {kTileFlipDiagonal, "AC/BD"},
        {kTileFlipDiagonal | kTileFlipHorizontal, "CA/DB"},
        {kTileFlipDiagonal | kTileFlipVertical, "BD/AC"},
        {kTileFlipDiagonal | kTileFlipHorizontal | kTileFlipVertical, "DB/CA"},
        {kTileRotateHex120, "AB/CD"},
    };
    std::vector<std::uint32_t> ids;
    for (const FlipCase& flip : cases)
        ids.push_back(2 | flip.flags);
    const int width = static_cast<int>(ids.size());
    const json map = test::tiledMap(width, 1, 2, {test::tileLayer("Ground", width, 1, ids)},
                                    {test::tileset("tiles", "tiles.png", 1, 2)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    {
        test::CaptureStream walkGridLines(sf::err());
        MapLoader::loadMap(parsed, dir.path().string());
    }
    const std::vector<TileLayerData> layers = MapLoader::buildTileLayers(parsed);
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers[0].tiles.size(), cases.size());

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(static_cast<unsigned>(width * 2), 2));
    GameObject owner("map");
    // The tiles sit at their world positions; the owner's position plays no part.
    owner.setPosition(5.f, 1.f);
    TileLayerCmp component(owner, target, layers[0]);
    EXPECT_TRUE(component.init());
    target.clear(sf::Color::Black);
    component.draw();
    target.display();
    const sf::Image image = target.getTexture().copyToImage();

    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::string shown;
        for (unsigned y = 0; y < 2; ++y) {
            if (y)
                shown += '/';
            // Tile k starts at column 2k, so for k = 3 columns 6 and 7 are read.
            for (unsigned x = 0; x < 2; ++x)
                shown += letterOf(image.getPixel(static_cast<unsigned>(k) * 2 + x, y));
        }
        EXPECT_EQ(shown, cases[k].shown) << "flags " << std::hex << cases[k].flags;
    }
    test::resetGame();
}

}
}
