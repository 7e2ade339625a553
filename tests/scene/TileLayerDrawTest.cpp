/*
 * Checks that the fast way of drawing tile layers gives the same pixels as drawing each tile on
 * its own, and that it issues few calls and holds few ground pictures. A parsed map goes into a
 * wrapper that builds the layer components in map order and leaves out hidden tiles, after which
 * both ways of drawing use the same target and view. Image comparison is exact. Some tests clear
 * to magenta so that unpainted spots stand out, others read static draw counters that must be
 * reset before each measurement. The fixture sets the vertex buffer mode before a test builds its
 * layers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Err.hpp>

#include "level/LevelFixtures.hpp"
#include "level/MapLoader.hpp"
#include "level/TiledReader.hpp"
#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "scene/TileLayerCmp.hpp"
#include "scene/ViewArea.hpp"
#include "support/TestSupport.hpp"

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

// Relative to the working directory of the test process, so the tests have to start from a folder
// that has Engine beside it.
const char* const kLevelFolder = "../Engine/Assets/Tiled";
// The play screen's view: half the window, zoomed by the camera.
const sf::Vector2f kGameView(960.f * 0.42f, 540.f * 0.42f);

// Only the centre has to be given: an entry such as {{480.f, 480.f}} keeps the play screen's size,
// 403.2 x 226.8 units, and no rotation.
struct Camera {
    sf::Vector2f center;
    sf::Vector2f size = kGameView;
    float rotation = 0.f;
};

/// A map's tile layers as the play state builds them, each drawable both ways.
class Layers {
public:
    Layers(const TiledMap& map, const std::string& folder, sf::RenderTarget& target)
        : owner("map")
    {
        {
            test::CaptureStream quiet(sf::err());
            MapLoader::loadMap(map, folder);
        }
        std::vector<TileLayerCmp*> inDrawingOrder;
        for (const TileLayerData& record : MapLoader::buildTileLayers(map)) {
            components.push_back(std::make_unique<TileLayerCmp>(owner, target, record));
            inDrawingOrder.push_back(components.back().get());
        }
        // Needs the complete list in drawing order, since what hides a tile comes in a later
        // layer; hence the call after the loop and not inside it.
        TileLayerCmp::leaveOutHiddenTiles(inDrawingOrder);
    }

    /// Every layer in map order, with something else drawn between the first two layers and
    /// the rest, as the object layers of the game do.
    void draw(sf::RenderTarget& target, const sf::View& view, bool eachTile) const
    {
        target.setView(view);
        target.clear(sf::Color(20, 30, 40));
        // Partly transparent, with alpha 180, so differences in the layers below still show
        // through it. Its top left corner, not its middle, is at the view's centre. A map with
        // fewer than three layers never gets it.
        sf::RectangleShape between(sf::Vector2f(40.f, 24.f));
        between.setPosition(view.getCenter());
        between.setFillColor(sf::Color(200, 40, 160, 180));
        for (std::size_t k = 0; k < components.size(); ++k) {
            if (k == 2)
                target.draw(between);
            if (eachTile)
                components[k]->drawEachTile();
            else
                components[k]->draw();
        }
    }

    std::size_t size() const { return components.size(); }
    // Gives a mutable component even from a const Layers, as a unique_ptr does not pass its own
    // constness on; the tests can therefore hold Layers const and still draw.
    TileLayerCmp& operator[](std::size_t k) const { return *components[k]; }

private:
    // Declared before the components, so it is built ahead of them and destroyed after them.
    GameObject owner;
    std::vector<std::unique_ptr<TileLayerCmp>> components;
};

sf::Image render(sf::RenderTexture& target, const Layers& layers, const sf::View& view, bool eachTile)
{
    layers.draw(target, view, eachTile);
    // Has to come before the copy, or the texture may lack what was just drawn. The image returned
    // is a copy, so the same target can serve for the next rendering.
    target.display();
    return target.getTexture().copyToImage();
}

/// Empty when both images agree; otherwise how many pixels differ and where the first one is.
std::string compare(const sf::Image& expected, const sf::Image& actual)
{
    if (expected.getSize() != actual.getSize())
        return "image sizes differ";
    const std::uint8_t* a = expected.getPixelsPtr();
    const std::uint8_t* b = actual.getPixelsPtr();
    // Widened before multiplying, so the product is not cut to 32 bits. Each pixel has four bytes,
    // red, green, blue and alpha, hence p * 4 below.
    const std::size_t pixels = static_cast<std::size_t>(expected.getSize().x) * expected.getSize().y;
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        if (a[p * 4] != b[p * 4] || a[p * 4 + 1] != b[p * 4 + 1] || a[p * 4 + 2] != b[p * 4 + 2]
            || a[p * 4 + 3] != b[p * 4 + 3]) {
            if (differing++ == 0)
                first = p;
        }
    }
    if (differing == 0)
        return {};
    std::ostringstream text;
    // Turns the index back into a position: at a width of 960, pixel 1925 is at (5, 2), as 2 * 960
    // + 5 = 1925.
    text << differing << " pixels differ, the first at (" << first % expected.getSize().x << ", "
         << first / expected.getSize().x << ")";
    return text.str();
}

sf::View viewOf(const Camera& camera)
{
    sf::View view(camera.center, camera.size);
    view.setRotation(camera.rotation);
    return view;
}

/// `layers` must draw into `target`.
void expectSamePixels(sf::RenderTexture& target, const Layers& layers, const std::vector<Camera>& cameras)
{
    for (const Camera& camera : cameras) {
        const sf::View view = viewOf(camera);
        // The reference comes from drawEachTile(), the other image from draw(). View, target and
        // clear colour are the same for both, so a mismatch points to the way of drawing.
        const sf::Image expected = render(target, layers, view, true);
        const sf::Image actual = render(target, layers, view, false);
        EXPECT_EQ(compare(expected, actual), "")
            << "camera at (" << camera.center.x << ", " << camera.center.y << "), size " << camera.size.x << " x "
            << camera.size.y << ", turned " << camera.rotation;
    }
}

/// Run with vertex buffers (where the driver has them) and with vertex arrays in memory.
class TileLayerDraw : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        test::resetGame();
        // The setting is static and outlives the test. It is made here, before the test body
        // builds a component, and TearDown(), which runs after failed assertions too, puts
        // WherePays in its place.
        TileLayerCmp::setVertexBufferUse(GetParam() ? TileLayerCmp::VertexBufferUse::Always
                                                     : TileLayerCmp::VertexBufferUse::Never);
    }
    void TearDown() override
    {
        TileLayerCmp::setVertexBufferUse(TileLayerCmp::VertexBufferUse::WherePays);
        test::resetGame();
    }
};

TEST_P(TileLayerDraw, ShippedLevelLooksTheSameAsDrawingEveryTile)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(1920, 1080));
    const TiledMap map = TiledReader::parseFile(fs::path(kLevelFolder) / "game.tmj");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    const Layers layers(map, kLevelFolder, target);
    ASSERT_GE(layers.size(), 5u);
    // A machine without vertex buffers is expected to fall back, so there the answer is false even
    // for the parameter that asks for them.
    EXPECT_EQ(layers[0].usesVertexBuffer(), GetParam() && sf::VertexBuffer::isAvailable());

    // A world unit covers 1920 / 403.2, about 4.76 pixels, so tile edges can fall between pixels,
    // where rounding differences between the two ways would show.
    expectSamePixels(target, layers,
                     {
                         {{201.6f, 113.4f}},            // the top-left corner of the map
                         {{480.f, 480.f}},              // its middle
                         {{517.37f, 611.81f}},          // where the farmer's centre falls between pixels
                         {{700.5f, 900.25f}},           // over the bottom and right edges
                         {{256.f, 128.f}, {100.f, 60.f}}, // a small view on chunk corners
                         {{300.f, 520.f}, kGameView * 2.f, 33.f}, // a larger, turned view
                     });
}

// The layers under the objects shown from pictures drawn once, the rest as ever, against every
// tile drawn over the black clear; the chunks stand for the clear, so theirs is another colour.
TEST_P(TileLayerDraw, TheStillGroundDrawnOnceLooksTheSameAsDrawingEveryTile)
{
    const TiledMap map = TiledReader::parseFile(fs::path(kLevelFolder) / "game.tmj");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    const std::size_t groundLayers = 4; // under "Objects"
    const sf::Vector2i mapArea(map.width * map.tileWidth, map.height * map.tileHeight);
    // 1280 x 800 stretches the view unevenly, 3.17 pixels to a unit across and 3.53 down. The
    // centre (758.4, 846.6) puts the view's far corner at (960, 960): 758.4 + 201.6 and 846.6 +
    // 113.4.
    const struct {
        sf::Vector2u window;
        std::vector<sf::Vector2f> centres;
    } cases[] = {
        {{1920, 1080}, {{201.6f, 113.4f}, {480.f, 480.f}, {517.37f, 611.81f}, {511.9f, 255.5f}, {758.4f, 846.6f}}},
        {{1280, 800}, {{333.333f, 250.777f}, {512.01f, 511.99f}, {300.37f, 700.81f}}},
        {{2560, 1440}, {{410.1f, 300.9f}, {600.5f, 512.25f}}},
        {{1366, 768}, {{207.03f, 119.97f}, {455.55f, 351.11f}}},
    };
    for (const auto& c : cases) {
        // Target and layers are new for each window size, so no picture drawn for one scale is
        // reused at another.
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(c.window.x, c.window.y));
        const Layers layers(map, kLevelFolder, target);
        std::vector<TileLayerCmp*> ground;
        for (std::size_t k = 0; k < groundLayers; ++k)
            ground.push_back(&layers[k]);
        ASSERT_TRUE(TileLayerCmp::drawGroundOnce(ground, mapArea));
        for (const sf::Vector2f centre : c.centres) {
            const sf::View view(centre, kGameView);
            target.setView(view);
            target.clear(sf::Color::Black);
            for (std::size_t k = 0; k < layers.size(); ++k)
                layers[k].drawEachTile();
            target.display();
            const sf::Image expected = target.getTexture().copyToImage();
            // Magenta takes the place of black here, so a spot that no chunk covers gives a
            // mismatch instead of passing as background.
            target.clear(sf::Color::Magenta);
            for (std::size_t k = 0; k < layers.size(); ++k)
                layers[k].draw();
            target.display();
            EXPECT_EQ(compare(expected, target.getTexture().copyToImage()), "")
                << c.window.x << " x " << c.window.y << ", camera at (" << centre.x << ", " << centre.y << ")";
        }
    }
}

TEST_P(TileLayerDraw, GroundChunksAreDrawnNearTheViewAndLetGoFarFromIt)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(192, 108));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    // 100 x 100 tiles: 4 x 4 chunks of 32 x 32 tiles, the last ones 4 tiles wide and tall.
    const int side = 100;
    // The map measures 1600 units a side and a full chunk 512, so chunk borders lie at 512, 1024
    // and 1536, leaving 64 units for the last.
    const json map = test::tiledMap(side, side, 16,
        {test::tileLayer("Ground", side, side, std::vector<std::uint32_t>(side * side, 1))},
        {test::tileset("terrain", "terrain.png", 1, 144)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    const Layers layers(parsed, dir.path().string(), target);
    ASSERT_TRUE(TileLayerCmp::drawGroundOnce({&layers[0]}, {side * 16, side * 16}));
    const GroundChunks& chunks = *layers[0].getGroundChunks();
    EXPECT_EQ(chunks.heldChunks(), 0u) << "before the first frame";

    // The steps build on each other, so their order matters. The view at (700, 512) spans 498.4 to
    // 901.6 across and 398.6 to 625.4 down, touching two columns and two rows: four chunks drawn
    // at once. The next column starts at 1024, 122.4 units away, and its two chunks arrive one per
    // frame, giving 5 and then 6.
    const struct {
        const char* what;
        sf::Vector2f centre;
        std::size_t held;
    } steps[] = {
        {"inside the first chunk; its right neighbour is near", {200.f, 113.f}, 2},
        {"the same view a frame later: nothing else is near", {200.f, 113.f}, 2},
        {"across four chunks, two more near: one of them drawn ahead", {700.f, 512.f}, 5},
        {"a frame later the other", {700.f, 512.f}, 6},
        {"the map's far corner: four in view, every one before let go", {1500.f, 1500.f}, 4},
    };
    for (const auto& step : steps) {
        target.setView(sf::View(step.centre, kGameView));
        target.clear(sf::Color::Magenta);
        layers[0].draw();
        EXPECT_EQ(chunks.heldChunks(), step.held) << step.what;
    }
}

// A map's stated size is the file's word: one of two thousand million pixels a side costs no
// more than the chunks around the view.
TEST_P(TileLayerDraw, AHugeMapHoldsOnlyTheChunksNearTheView)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(192, 108));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    const json map = test::tiledMap(4, 4, 16, {test::tileLayer("Ground", 4, 4, std::vector<std::uint32_t>(16, 1))},
        {test::tileset("terrain", "terrain.png", 1, 144)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    const Layers layers(parsed, dir.path().string(), target);
    ASSERT_TRUE(TileLayerCmp::drawGroundOnce({&layers[0]}, {2000000000, 2000000000}));
    const GroundChunks& chunks = *layers[0].getGroundChunks();
    // One thousand million is 512 * 1953125, so the second view is centred on a chunk corner and
    // sees four chunks. The last two views lie outside the map and beyond the range of a 32-bit
    // int, and must leave nothing held.
    const struct {
        sf::Vector2f centre;
        std::size_t atMost;
    } views[] = {
        {{32.f, 32.f}, 2},
        {{1.0e9f, 1.0e9f}, 4},
        {{3.0e9f, 1.0e9f}, 0},
        {{-5.0e9f, -5.0e9f}, 0},
    };
    for (const auto& view : views) {
        target.setView(sf::View(view.centre, kGameView));
        // Several frames per view, because nearby chunks are added one at a time and the limit
        // must still hold once that has settled.
        for (int frame = 0; frame < 4; ++frame)
            layers[0].draw();
        EXPECT_LE(chunks.heldChunks(), view.atMost) << view.centre.x << ", " << view.centre.y;
    }
}

TEST_P(TileLayerDraw, FlippedAndOverlappingTilesLookTheSame)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(960, 540));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    fs::copy_file(fs::path(kLevelFolder) / "props.png", dir.path() / "props.png");

    // Every combination of the flip flags on tiles of both tilesets, scattered over a map that
    // spans several chunks; props carry transparent pixels, so the layer order shows too.
    std::mt19937 random(8);
    const std::uint32_t flags[] = {0, kTileFlipHorizontal, kTileFlipVertical, kTileFlipDiagonal};
    // Returns count tile ids, each empty with a chance of about 1 - fill. All calls share one
    // generator, so a layer's tiles depend on the calls made before; the fixed seed repeats the
    // same maps on every run.
    auto tiles = [&](int count, double fill) {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < count; ++i) {
            if (std::uniform_real_distribution<double>(0, 1)(random) > fill) {
                ids.push_back(0);
                continue;
            }
            // Gives 1 to 272: terrain has the ids 1 to 144 and props 145 to 272. The flag bits are
            // then set on top, each with an even chance.
            std::uint32_t id = 1 + random() % 272;
            for (const std::uint32_t flag : flags) {
                if (random() % 2)
                    id |= flag;
            }
            ids.push_back(id);
        }
        return ids;
    };
    const int side = 40;
    const json terrain = test::tileset("terrain", "terrain.png", 1, 144);
    const json props = test::tileset("props", "props.png", 145, 128);
    json square = test::tiledMap(side, side, 16,
                                 {test::tileLayer("Ground", side, side, tiles(side * side, 0.9)),
                                  test::tileLayer("Decor", side, side, tiles(side * side, 0.4))},
                                 {terrain, props});
    // Tiles twice as wide as tall reach into their neighbours' cells when turned.
    json wide = square;
    wide["tileheight"] = 8;

    for (const json& map : {square, wide}) {
        const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
        ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
        const Layers layers(parsed, dir.path().string(), target);
        // The map is 640 units tall with square tiles and 320 with wide ones, and the cameras
        // follow: the first shows the whole map in both cases.
        const float height = static_cast<float>(side * parsed.tileHeight);
        expectSamePixels(target, layers,
                         {
                             {{320.f, height / 2.f}, {640.f, height}},
                             {{203.3f, height / 3.f + 0.7f}, {300.f, 170.f}},
                             {{420.f, height / 2.f}, {400.f, 225.f}, 90.f},
                         });
    }
}

TEST_P(TileLayerDraw, TheGroundStandsInForTheClearOnlyWhereItFillsTheView)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(640, 360));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    // Ground of tile 1 (opaque, and so are the texels around it in the tileset), but tile 8 at
    // two cells: opaque itself, beside see-through texels that sampling may reach. One of the
    // two lies under an opaque tile of the layer above.
    const int side = 20;
    std::vector<std::uint32_t> ground(side * side, 1);
    std::vector<std::uint32_t> top(side * side, 0);
    // Cell (10, 5) covers x 160 to 176 and y 80 to 96, so its centre (168, 88) is the camera used
    // for see-through texels below. Cell (15, 15) has its centre at (248, 248).
    ground[5 * side + 10] = 8;
    ground[15 * side + 15] = 8;
    top[15 * side + 15] = 1;
    const json map = test::tiledMap(side, side, 16,
        {test::tileLayer("Ground", side, side, ground), test::tileLayer("Top", side, side, top)},
        {test::tileset("terrain", "terrain.png", 1, 144)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    const Layers layers(parsed, dir.path().string(), target);
    // Draws all layers through draw() over the given colour. It sets the view and clears on every
    // call, so one shot does not depend on another.
    const auto shot = [&](const sf::View& view, sf::Color underneath) {
        target.setView(view);
        target.clear(underneath);
        for (std::size_t k = 0; k < layers.size(); ++k)
            layers[k].draw();
        target.display();
        return target.getTexture().copyToImage();
    };

    const sf::Vector2f size(64.f, 36.f);
    const struct {
        const char* what;
        Camera camera;
        bool fills;
    } cases[] = {
        {"open ground", {{40.f, 40.f}, size}, true},
        {"open ground, turned", {{60.f, 200.f}, size, 33.f}, true},
        {"the view's corner on the map's", {{32.f, 18.f}, size}, true},
        {"the cell under the opaque tile above", {{248.f, 248.f}, size}, true},
        {"beside see-through texels", {{168.f, 88.f}, size}, false},
        {"past the map's edge", {{20.f, 100.f}, size}, false},
    };
    for (const auto& c : cases) {
        const sf::View view = viewOf(c.camera);
        // The ground alone is asked, yet under the opaque tile above the answer is still yes. The
        // view at (20, 100) starts at x = -12, outside the map, so there it must be no. The top
        // layer has a single tile of 16 units and cannot fill any of these views.
        EXPECT_EQ(layers[0].paintsOpaquely(ViewArea::of(view)), c.fills) << c.what;
        EXPECT_FALSE(layers[1].paintsOpaquely(ViewArea::of(view))) << c.what;
        if (c.fills) {
            // If any pixel of the clear came through, the black and the magenta shot would differ
            // there.
            EXPECT_EQ(compare(shot(view, sf::Color::Black), shot(view, sf::Color::Magenta)), "") << c.what;
        }
    }
}

TEST_P(TileLayerDraw, TilesWhollyHiddenUnderALaterOpaqueTileAreLeftOut)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(48, 16));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    fs::copy_file(fs::path(kLevelFolder) / "props.png", dir.path() / "props.png");
    // Three cells of ground; above them an opaque fence tile, a see-through flower, nothing.
    const json map = test::tiledMap(3, 1, 16,
        {test::tileLayer("Ground", 3, 1, {1, 1, 1}), test::tileLayer("Top", 3, 1, {80, 251, 0})},
        {test::tileset("terrain", "terrain.png", 1, 144), test::tileset("props", "props.png", 145, 128)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    const Layers layers(parsed, dir.path().string(), target);

    const sf::View view(sf::FloatRect(0.f, 0.f, 48.f, 16.f));
    target.setView(view);
    target.clear(sf::Color::Magenta);
    // Only the ground is drawn, without the top layer, so a tile left out shows as magenta. At one
    // pixel per unit, x = 8, 24 and 40 are the middles of the three cells.
    layers[0].draw();
    target.display();
    const sf::Image ground = target.getTexture().copyToImage();
    EXPECT_EQ(ground.getPixel(8, 8), sf::Color::Magenta) << "the ground under the fence";
    EXPECT_NE(ground.getPixel(24, 8), sf::Color::Magenta) << "the ground under the flower";
    EXPECT_NE(ground.getPixel(40, 8), sf::Color::Magenta) << "the open ground";

    EXPECT_EQ(compare(render(target, layers, view, true), render(target, layers, view, false)), "");
}

TEST_P(TileLayerDraw, OnlyTilesOpaqueToTheirSampledEdgesOverwriteWhatLiesUnder)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(48, 16));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    fs::copy_file(fs::path(kLevelFolder) / "props.png", dir.path() / "props.png");
    // The two flags say which kinds of draw call the top layer must make; a layer with both kinds
    // of tile needs both.
    const struct {
        const char* what;
        std::vector<std::uint32_t> top;
        bool blended;
        bool unblended;
    } cases[] = {
        {"opaque ground", {1, 1, 1}, false, true},
        {"a see-through flower", {251, 0, 251}, true, false},
        {"opaque, beside see-through texels", {8, 0, 8}, true, false},
        {"both kinds in one layer", {1, 251, 1}, true, true},
    };
    for (const auto& c : cases) {
        const json map = test::tiledMap(3, 1, 16,
            {test::tileLayer("Ground", 3, 1, {1, 1, 1}), test::tileLayer("Top", 3, 1, c.top)},
            {test::tileset("terrain", "terrain.png", 1, 144), test::tileset("props", "props.png", 145, 128)});
        const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
        ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
        const Layers layers(parsed, dir.path().string(), target);
        const sf::View view(sf::FloatRect(0.f, 0.f, 48.f, 16.f));
        target.setView(view);
        DrawStats::reset();
        layers[1].draw();
        // Read before the renderings below, which draw tiles too and would add to the counters. A
        // total above the unblended count means that at least one blended call was made.
        const std::uint64_t unblended = DrawStats::getUnblendedTileDrawCalls();
        EXPECT_EQ(DrawStats::getTileDrawCalls() > unblended, c.blended) << c.what;
        EXPECT_EQ(unblended > 0, c.unblended) << c.what;
        EXPECT_EQ(compare(render(target, layers, view, true), render(target, layers, view, false)), "") << c.what;
    }
}

TEST_P(TileLayerDraw, DrawsOnlyWhatTheViewShowsInFewCalls)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 36));
    const TiledMap map = TiledReader::parseFile(fs::path(kLevelFolder) / "game.tmj");
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    const Layers layers(map, kLevelFolder, target);

    // atLeast keeps a case from passing because nothing was drawn. It is 0 only where the view
    // misses the map, such as the one centred at x = -1000, which ends at -798.4.
    struct Case {
        Camera camera;
        std::uint64_t atMost;
        std::uint64_t atLeast;
    };
    const std::vector<Case> cases = {
        {{{201.6f, 113.4f}}, 24, 1},
        {{{480.f, 480.f}}, 24, 1},
        {{{650.f, 700.f}}, 24, 1},
        // A view on the inside of one chunk draws that chunk only: one call per texture and layer.
        {{{40.f, 40.f}, {32.f, 32.f}}, 6, 1},
        {{{-1000.f, 480.f}}, 0, 0},
        {{{480.f, 2000.f}}, 0, 0},
    };
    for (const Case& c : cases) {
        target.setView(viewOf(c.camera));
        DrawStats::reset();
        for (std::size_t k = 0; k < layers.size(); ++k)
            layers[k].draw();
        EXPECT_LE(DrawStats::getTileDrawCalls(), c.atMost) << "camera at " << c.camera.center.x << ", "
                                                           << c.camera.center.y;
        EXPECT_GE(DrawStats::getTileDrawCalls(), c.atLeast) << "camera at " << c.camera.center.x << ", "
                                                            << c.camera.center.y;
    }
}

TEST_P(TileLayerDraw, TilesWhollyInViewGoInACallOfTheirOwn)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 36));
    test::TempDir dir;
    fs::copy_file(fs::path(kLevelFolder) / "terrain.png", dir.path() / "terrain.png");
    // The chunks here are 16 tiles, or 256 units, a side, unlike the 32-tile chunks of the ground
    // pictures, so a view centred at (256, 256) sees four.
    const int side = 40; // two and a half chunks
    const json map = test::tiledMap(side, side, 16,
                                    {test::tileLayer("Ground", side, side, std::vector<std::uint32_t>(side * side, 1))},
                                    {test::tileset("terrain", "terrain.png", 1, 144)});
    const TiledMap parsed = TiledReader::parseText(map.dump(), dir.path());
    ASSERT_EQ(parsed.status, ParseStatus::OK) << parsed.statusMessage;
    const Layers layers(parsed, dir.path().string(), target);

    struct Case {
        const char* what;
        Camera camera;
        std::uint64_t calls;
    };
    // Where a view cuts through several chunks, the whole tiles take one call and the tiles at its
    // edge another, making 2. A view within one chunk, or around the whole map, needs 1.
    const std::vector<Case> cases = {
        {"inside one chunk", {{100.f, 100.f}, {100.f, 60.f}}, 1},
        {"across four chunks", {{256.f, 256.f}, {300.f, 170.f}}, 2},
        {"across four chunks, turned", {{256.f, 256.f}, {300.f, 170.f}, 20.f}, 2},
        {"the whole map with room to spare", {{320.f, 320.f}, {1000.f, 1000.f}}, 1},
    };
    for (const Case& c : cases) {
        target.setView(viewOf(c.camera));
        DrawStats::reset();
        layers[0].draw();
        EXPECT_EQ(DrawStats::getTileDrawCalls(), c.calls) << c.what;
    }
}

// Runs every test of the suite twice, and names the runs by mode instead of by index in the test
// report.
INSTANTIATE_TEST_SUITE_P(Geometry, TileLayerDraw, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "VertexBuffer" : "VertexArray";
                         });

}
}
