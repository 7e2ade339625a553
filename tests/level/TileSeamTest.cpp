#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Err.hpp>

#include "level/LevelFixtures.hpp"
#include "level/MapLoader.hpp"
#include "level/TiledReader.hpp"
#include "physics/PhysicsFixtures.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObject.hpp"
#include "scene/TileLayerCmp.hpp"
#include "support/SeamCheck.hpp"
#include "support/TestSupport.hpp"

namespace loam {
namespace {

using test::json;

constexpr unsigned kTile = 16;
constexpr unsigned kTilesetSide = 4; // tiles each way
constexpr int kColumns = 40;
constexpr int kRows = 30;

// Every texel of the tileset its own colour, so a texel of the tileset's next tile never passes
// for the edge of the map's next tile.
sf::Color texel(unsigned x, unsigned y)
{
    return sf::Color(static_cast<sf::Uint8>(x * 4), static_cast<sf::Uint8>(y * 4), 90);
}

// Neighbours on the map are never neighbours in the tileset.
std::uint32_t tileAt(int column, int row)
{
    return 1 + static_cast<std::uint32_t>(column * 7 + row * 5) % (kTilesetSide * kTilesetSide);
}

/// The map at one texel per world pixel.
sf::Image worldOfTheMap()
{
    sf::Image world;
    world.create(kColumns * kTile, kRows * kTile);
    for (unsigned y = 0; y < world.getSize().y; ++y) {
        for (unsigned x = 0; x < world.getSize().x; ++x) {
            const std::uint32_t local = tileAt(static_cast<int>(x / kTile), static_cast<int>(y / kTile)) - 1;
            world.setPixel(x, y, texel(local % kTilesetSide * kTile + x % kTile, local / kTilesetSide * kTile + y % kTile));
        }
    }
    return world;
}

// A map larger than the view, drawn through its tile layer in the farmer's camera at fractional
// places on windows whose scale from world to window pixels is fractional each.
TEST(TileSeamTest, NoPixelBetweenTwoTilesShowsAnythingButTheirEdges)
{
    test::resetGame();
    test::TempDir dir;
    const unsigned side = kTilesetSide * kTile;
    test::writeImage(dir.path() / "seams.png", side, side, texel);
    std::vector<std::uint32_t> ids;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            ids.push_back(tileAt(column, row));
    }
    const json map = test::tiledMap(kColumns, kRows, static_cast<int>(kTile), {test::tileLayer("Ground", kColumns, kRows, ids)},
        {test::tileset("seams", "seams.png", 1, kTilesetSide * kTilesetSide)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    {
        test::CaptureStream quiet(sf::err());
        MapLoader::loadMap(parsed, dir.path().string());
    }
    const std::vector<TileLayerData> layers = MapLoader::buildTileLayers(parsed);
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers[0].tiles.size(), ids.size());
    const sf::Image world = worldOfTheMap();

    const sf::Vector2u windows[] = {{1920, 1080}, {1280, 800}, {1366, 768}, {2560, 1440}, {1600, 900}, {1024, 768}};
    const sf::Vector2f farmerCentres[] = {
        {300.37f, 211.81f},
        {321.5f, 240.25f},
        {333.333f, 250.777f},
        {410.1f, 300.9f},
        {207.03f, 119.97f},
        {455.55f, 351.11f},
        {250.5f, 180.5f},
        {380.0625f, 290.03125f},
        {222.2f, 333.3f},
        {399.99f, 160.01f},
    };
    // Drawn by the layer itself, and as still ground from pictures of its chunks (the map two
    // chunks wide, so the views cross the line between them).
    for (const bool once : {false, true}) {
        for (const sf::Vector2u size : windows) {
            sf::RenderTexture target;
            ASSERT_TRUE(target.create(size.x, size.y));
            GameObject owner("map");
            TileLayerCmp layer(owner, target, layers[0]);
            if (once) {
                ASSERT_TRUE(TileLayerCmp::drawGroundOnce({&layer}, sf::Vector2i(static_cast<int>(kColumns * kTile), static_cast<int>(kRows * kTile))));
            }
            auto farmer = std::make_shared<GameObject>("Player");
            test::addAnimation(*farmer, 32, 32);
            CameraCmp camera(*farmer, target, sf::Vector2f(DesignSpace::width * 0.5f, DesignSpace::height * 0.5f));
            camera.setTarget(farmer);
            ASSERT_TRUE(camera.init());
            camera.keepWithin(sf::FloatRect(0.f, 0.f, kColumns * kTile, kRows * kTile));
            for (const sf::Vector2f centre : farmerCentres) {
                farmer->setPosition(centre - sf::Vector2f(16.f, 16.f));
                camera.update(1.f / 60.f);
                camera.draw();
                target.clear(sf::Color::Magenta);
                layer.draw();
                target.display();
                EXPECT_EQ(test::seamsIn(target.getTexture().copyToImage(), target.getView(), world, {kTile, kTile}), "")
                    << (once ? "ground drawn once, " : "") << size.x << " x " << size.y
                    << " window, farmer's centre at (" << centre.x << ", " << centre.y << ")";
            }
        }
    }
    test::resetGame();
}

}
}
