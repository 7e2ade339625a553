/*
 * Turns a parsed Tiled map into a level: a walk grid, cached tileset textures, and sprites grouped
 * into one draw layer per map layer. readLevel only reads; buildLevel then works in a fixed order,
 * with loadMap filling the texture cache before createTileLayers asks it for textures, and the
 * draw layers made before the object handler runs. The grid goes into the shared WalkGrid, while
 * textures, layers and game objects go to the AssetManager, RenderManager and GameObjectManager
 * singletons. Tiles that cannot be drawn are skipped, so one bad tileset does not stop the load.
 */
#include "level/MapLoader.hpp"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include "app/AssetManager.hpp"
#include "level/PaddedTileset.hpp"
#include "level/TiledReader.hpp"
#include "physics/WalkGrid.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "scene/PixelOpacity.hpp"
#include "scene/RenderManager.hpp"

namespace loam {

namespace {

/// The ids the walk grid reads from one layer, or nullptr when the layer is missing.
const std::vector<std::uint32_t>* gridLayer(const TiledMap& map, const std::string& name, const char* countsAs,
                                            std::vector<std::string>& problems)
{
    const TiledLayer* layer = map.getLayer(name);
    if (!layer) {
        problems.push_back("the map has no layer '" + name + "'; its cells count as " + countsAs);
        return nullptr;
    }
    // Widened before multiplying, since two sides may each fit an int while their product does
    // not: 70000 x 70000 is 4.9 billion.
    const long long cells = static_cast<long long>(map.width) * map.height;
    if (static_cast<long long>(layer->tiles.size()) < cells)
        problems.push_back("layer '" + name + "' has " + std::to_string(layer->tiles.size()) + " tile ids, fewer than "
                           + std::to_string(cells) + " (" + std::to_string(map.width) + " x "
                           + std::to_string(map.height) + "); the missing cells count as " + countsAs);
    // A short list is handed out as it is, because hasTile checks each index against its length.
    // The pointer leads into the map's layer, so it holds only while the map does.
    return &layer->tiles;
}

/// Why the walk grid does not cover the whole map, or "" when it does.
std::string sizeProblem(const TiledMap& map)
{
    const std::string size = std::to_string(map.width) + " x " + std::to_string(map.height) + " tiles";
    // Tested before the size limit, so a map of 300 x 0 is told as having no cell and not as too
    // large.
    if (map.width <= 0 || map.height <= 0)
        return "the map is " + size + ": the walk grid has no cell, so no cow can walk";
    const std::string largest = std::to_string(MapLoader::kLargestMapSide);
    if (map.width > MapLoader::kLargestMapSide || map.height > MapLoader::kLargestMapSide)
        return "the map is " + size + ", larger than the " + largest + " x " + largest
            + " the walk grid holds: no cow walks beyond its " + largest + "th column or row";
    return {};
}

// Treats a missing layer, an index past its data and the empty id 0 alike as no tile, so
// buildWalkGrid needs no checks of its own. Flip flags may stay on the id, as only zero or not
// zero matters.
bool hasTile(const std::vector<std::uint32_t>* tiles, std::size_t index)
{
    return tiles && index < tiles->size() && (*tiles)[index] != 0;
}

// Tiles of one layer left undrawn, by the first reason met. buildLayer goes on to the next tile
// after counting one, so no tile is in two counts.
struct SkippedTiles {
    long long uncovered = 0;
    long long narrowTexture = 0;
    long long beyondRange = 0;
};

// Joins the reasons into a single reportFailure line with "; " between them, and tells nothing
// when there are none. `expected` is the layer's width times its height, `nonEmpty` the number of
// ids other than 0 that buildLayer went through.
void reportSkipped(const TiledLayer& layer, const TiledMap& map, long long expected, long long nonEmpty,
                   bool sizeZero, const SkippedTiles& skipped)
{
    std::vector<std::string> reasons;
    if (static_cast<long long>(layer.tiles.size()) < expected)
        reasons.push_back("its data holds " + std::to_string(layer.tiles.size()) + " of its "
                          + std::to_string(layer.width) + " x " + std::to_string(layer.height)
                          + " tile ids, the rest stay empty");
    if (sizeZero && nonEmpty > 0)
        reasons.push_back("the map's tile size is " + std::to_string(map.tileWidth) + " x "
                          + std::to_string(map.tileHeight) + ", so none of its " + std::to_string(nonEmpty)
                          + " tiles is drawn");
    // With no cells buildLayer's loop visits nothing and nonEmpty stays 0, so the raw ids are
    // searched here: a 0 x 5 layer with stray tiles is still told.
    if (expected == 0 && std::any_of(layer.tiles.begin(), layer.tiles.end(), [](std::uint32_t id) { return id != 0; }))
        reasons.push_back("it is " + std::to_string(layer.width) + " x " + std::to_string(layer.height)
                          + " tiles, so none of its tiles is drawn");
    if (skipped.uncovered > 0)
        reasons.push_back(std::to_string(skipped.uncovered) + " tiles have ids no tileset covers");
    if (skipped.narrowTexture > 0)
        reasons.push_back(std::to_string(skipped.narrowTexture)
                          + " tiles belong to a tileset whose texture is narrower than one tile");
    if (skipped.beyondRange > 0)
        reasons.push_back(std::to_string(skipped.beyondRange) + " tiles lie too far into their tileset image");
    if (reasons.empty())
        return;
    std::string line;
    for (std::size_t i = 0; i < reasons.size(); ++i)
        line += (i ? "; " : "") + reasons[i];
    reportFailure("Tile layer '" + layer.name + "'", line);
}

/// Each tileset's padded picture, made once for all the layers that draw from it.
using PaddedTilesets = std::map<const TiledTileset*, std::shared_ptr<const PaddedTileset>>;

// Makes one sprite per drawable tile, walking the ids row by row. The order of the checks matters:
// the tile size is tested before anything is divided by it, and the texture before it is measured
// or padded.
TileLayerData buildLayer(const TiledLayer& layer, const TiledMap& map, PaddedTilesets& paddedTilesets)
{
    TileLayerData data;
    data.name = layer.name;
    data.width = layer.width;
    data.height = layer.height;
    data.tileWidth = map.tileWidth;
    data.tileHeight = map.tileHeight;

    const long long expected = static_cast<long long>(layer.width) * layer.height;
    // The shorter of layer and data sets the loop's end: a 10 x 10 layer visits 80 cells when it
    // has 80 ids, and 100 when it has 120.
    const std::size_t available = static_cast<std::size_t>(std::min<long long>(expected, layer.tiles.size()));
    const bool sizeZero = map.tileWidth <= 0 || map.tileHeight <= 0;
    long long nonEmpty = 0;
    SkippedTiles skipped;
    AssetManager& assets = AssetManager::getInstance();
    // Each tileset's texture and which of its pixels are opaque (to know which tiles hide what
    // lies under them), looked up once.
    struct Source {
        std::shared_ptr<sf::Texture> texture;
        std::shared_ptr<const PixelOpacity> opacity;
        std::shared_ptr<const PaddedTileset> padded;
    };
    // Keeps a failed lookup too, as a null texture, so the cache is asked once per tileset and
    // layer however many tiles use it. The keys are addresses, so the map's tilesets must stay in
    // place while the layers are built.
    std::map<const TiledTileset*, Source> sources;
    // Sampling a tile drawn at a fractional place or turned may reach one texel past its
    // rectangle (within the texture, whose edge texels repeat), so those count as well.
    const auto opaque = [](const PixelOpacity* opacity, const sf::IntRect& rect) {
        // Without opacity data the tile counts as see-through, which at worst draws a hidden tile
        // below it and never leaves out a visible one.
        if (!opacity)
            return false;
        const sf::Vector2u size = opacity->getSize();
        const sf::IntRect whole(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
        sf::IntRect reach;
        // Grown by one texel on each side, then cut to the picture: a 16 x 16 tile at (0, 0) is
        // tested over (0, 0) to (17, 17).
        whole.intersects(sf::IntRect(rect.left - 1, rect.top - 1, rect.width + 2, rect.height + 2), reach);
        return opacity->isOpaque(reach);
    };

    for (std::size_t i = 0; i < available; ++i) {
        const std::uint32_t raw = layer.tiles[i];
        if (raw == 0)
            continue;
        ++nonEmpty;
        // Skipped only after it was counted, because reportSkipped tells how many tiles the bad
        // size cost.
        if (sizeZero)
            continue;
        const TiledTileset* tileset = map.findTileset(raw);
        if (!tileset) {
            ++skipped.uncovered;
            continue;
        }
        auto source = sources.find(tileset);
        if (source == sources.end())
            source = sources
                         .emplace(tileset,
                             Source{assets.getTexture(tileset->name), assets.getOpacity(tileset->name), nullptr})
                         .first;
        const std::shared_ptr<sf::Texture>& texture = source->second.texture;
        // The tileset's failed load was told when it failed; its tiles add no line of their own.
        if (!texture)
            continue;
        // Padded on the first tile that needs it, so an unused tileset costs nothing. The entry in
        // paddedTilesets is shared by the layers of one buildTileLayers call; `source` only saves
        // looking it up again for each tile.
        if (!source->second.padded) {
            auto& padded = paddedTilesets[tileset];
            if (!padded)
                padded = std::make_shared<PaddedTileset>(*texture, map.tileWidth, map.tileHeight);
            source->second.padded = padded;
        }
        // Whole tiles only: a picture 100 wide with tiles of 16 has 6 columns, and the last 4
        // pixels are no tile.
        const unsigned columns = texture->getSize().x / static_cast<unsigned>(map.tileWidth);
        if (columns == 0) {
            ++skipped.narrowTexture;
            continue;
        }
        sf::IntRect rect;
        // The flip flags share the id's bits and must go before firstgid is taken off. A mirrored
        // tile 5 of a tileset starting at 1 then gives the local number 4, as the plain one does.
        if (!MapLoader::tileRect((raw & ~kTileFlagMask) - tileset->firstgid, columns, map.tileWidth,
                                 map.tileHeight, rect)) {
            ++skipped.beyondRange;
            continue;
        }
        // Counted by the layer's own width: in a layer 10 wide, index 23 is column 3 of row 2,
        // which with tiles of 16 x 16 lies at (48, 32).
        const int column = static_cast<int>(i % static_cast<std::size_t>(layer.width));
        const int row = static_cast<int>(i / static_cast<std::size_t>(layer.width));
        const sf::Vector2f cell(static_cast<float>(map.tileWidth) * static_cast<float>(column),
                                static_cast<float>(row) * static_cast<float>(map.tileHeight));
        // A tile the padded picture lacks (it lies past the plain picture's whole tiles, or the
        // card could not hold the padded one) draws from the plain picture.
        sf::IntRect paddedRect;
        const PaddedTileset& padded = *source->second.padded;
        const bool fromPadded = padded.find(rect, paddedRect);
        const std::shared_ptr<const sf::Texture> drawnFrom = fromPadded ? padded.getTexture() : texture;
        auto sprite = std::make_shared<sf::Sprite>();
        sprite->setTexture(*drawnFrom);
        sprite->setTextureRect(fromPadded ? paddedRect : rect);
        MapLoader::placeTile(*sprite, raw, cell, map.tileWidth, map.tileHeight);
        // Opacity is looked up with the plain rectangle even for a padded tile, since the
        // PixelOpacity describes the plain picture.
        data.tiles.push_back(TileSprite{static_cast<int>(i), std::move(sprite), opaque(source->second.opacity.get(), rect)});
        // An sf::Sprite keeps only a bare pointer to its texture, so the record must own each
        // texture its sprites use. The search keeps one entry per texture.
        if (std::find(data.textures.begin(), data.textures.end(), drawnFrom) == data.textures.end())
            data.textures.push_back(drawnFrom);
    }
    reportSkipped(layer, map, expected, nonEmpty, sizeZero, skipped);
    return data;
}

}

// Combines the three layers cell by cell. It indexes them by the map's width, so it takes each
// layer to be as wide as the map.
MapLoader::WalkGridResult MapLoader::buildWalkGrid(const TiledMap& map)
{
    WalkGridResult result;
    if (map.status != ParseStatus::OK)
        return result;
    const auto* ground = gridLayer(map, kGroundLayer, "having no ground", result.problems);
    const auto* cows = gridLayer(map, kCowsLayer, "empty", result.problems);
    const auto* collider = gridLayer(map, kColliderLayer, "empty", result.problems);
    if (std::string problem = sizeProblem(map); !problem.empty())
        result.problems.push_back(std::move(problem));

    // `width` stays uncut because it is the step between rows in the data, while `columns` is how
    // much of a row is kept. In a map 300 wide, row 1 starts at id 300, though only 256 of its
    // cells are read.
    const std::size_t width = static_cast<std::size_t>(std::max(map.width, 0));
    const std::size_t columns = std::min(width, static_cast<std::size_t>(kLargestMapSide));
    const std::size_t rows = static_cast<std::size_t>(std::clamp(map.height, 0, kLargestMapSide));
    result.grid.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<int>& row = result.grid.emplace_back();
        row.reserve(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t i = r * width + c;
            row.push_back(hasTile(ground, i) && !hasTile(cows, i) && !hasTile(collider, i) ? 1 : 0);
        }
    }
    return result;
}

void MapLoader::loadMap(const TiledMap& map, const std::string& mapFolder)
{
    WalkGridResult walk = buildWalkGrid(map);
    // Replaced before the parse status is looked at, so a map that failed leaves an empty grid and
    // not the one of the level before.
    WalkGrid = std::move(walk.grid);
    for (const std::string& problem : walk.problems)
        reportFailure(kWalkGrid, problem);
    for (const std::string& problem : map.problems)
        reportFailure(kMap, problem);

    if (map.status != ParseStatus::OK) {
        std::cout << "Parse error: " << map.statusMessage << std::endl;
        return;
    }
    AssetManager& assets = AssetManager::getInstance();
    for (const TiledTileset& tileset : map.tilesets) {
        const std::string path = GameFolder::resolve(mapFolder, tileset.image);
        assets.loadTexture(tileset.name, path);
        // Asking the cache for the texture is the test of success, as the result of loadTexture is
        // not used.
        if (!assets.getTexture(tileset.name)) {
            std::ostringstream quoted;
            quoted << std::quoted(path);
            sf::err() << "Could not load texture " << PrintedName::of(quoted.str()) << std::endl;
        }
    }
}

// The padded pictures are shared through a map that ends with this call; the records hold on to
// the textures they draw from. Layers without tiles get a record as well, so record k always
// belongs to map layer k, which createTileLayers builds on.
std::vector<TileLayerData> MapLoader::buildTileLayers(const TiledMap& map)
{
    std::vector<TileLayerData> records;
    records.reserve(map.layers.size());
    PaddedTilesets padded;
    for (const TiledLayer& layer : map.layers)
        records.push_back(buildLayer(layer, map, padded));
    return records;
}

void MapLoader::createTileLayers(GameObject& mapObject, const TiledMap& map)
{
    RenderManager& render = RenderManager::getInstance();
    const std::vector<TileLayerData> records = buildTileLayers(map);
    std::vector<TileLayerCmp*> inDrawingOrder;
    for (std::size_t k = 0; k < records.size(); ++k) {
        // The position in the map is the drawing order. Layers are found by name from here on,
        // which is also how ObjectFactory puts its components into them.
        render.addLayer(records[k].name, static_cast<int>(k), records[k].name == "Objects");
        auto component = std::make_shared<TileLayerCmp>(mapObject, render.getWindow(), records[k]);
        render.addToLayer(records[k].name, component);
        mapObject.addComponent(component);
        // Bare pointers are enough here, because mapObject was just given shared ownership of the
        // component.
        inDrawingOrder.push_back(component.get());
    }
    // Runs once all layers are there, since whether a tile is hidden depends on the layers drawn
    // above it.
    TileLayerCmp::leaveOutHiddenTiles(inDrawingOrder);
    // Nothing moves between the layers under the first object layer: they are drawn once.
    const auto firstObjects = std::find_if(map.layers.begin(), map.layers.end(),
        [](const TiledLayer& layer) { return layer.kind == "objectgroup"; });
    // For layers Ground, Cows and an object layer this is 2. Without an object layer the search
    // stops at the end, and all layers count as ground.
    const auto groundLayers = std::min(inDrawingOrder.size(), static_cast<std::size_t>(firstObjects - map.layers.begin()));
    const long long mapWidth = static_cast<long long>(map.width) * map.tileWidth;
    const long long mapHeight = static_cast<long long>(map.height) * map.tileHeight;
    // The area is worked out in long long and goes into an sf::Vector2i only when both sides fit
    // an int. Otherwise, or when an object layer comes first, drawGroundOnce is not called.
    if (groundLayers > 0 && mapWidth > 0 && mapHeight > 0 && mapWidth <= INT_MAX && mapHeight <= INT_MAX) {
        TileLayerCmp::drawGroundOnce(
            std::vector<TileLayerCmp*>(inDrawingOrder.begin(), inDrawingOrder.begin() + static_cast<std::ptrdiff_t>(groundLayers)),
            sf::Vector2i(static_cast<int>(mapWidth), static_cast<int>(mapHeight)));
    }
}

// With 4 columns of 16 x 16 tiles, local 9 is column 1 of row 2, so its rectangle starts at (16,
// 32). On false `rect` keeps its old value.
bool MapLoader::tileRect(std::uint32_t local, unsigned columns, int tileWidth, int tileHeight, sf::IntRect& rect)
{
    if (columns == 0)
        return false;
    const long long left = static_cast<long long>(tileWidth) * (local % columns);
    const long long top = static_cast<long long>(tileHeight) * (local / columns);
    // Tests the far edges and not just the corner, since left plus width must fit an int too.
    if (left + tileWidth > INT_MAX || top + tileHeight > INT_MAX)
        return false;
    rect = sf::IntRect(static_cast<int>(left), static_cast<int>(top), tileWidth, tileHeight);
    return true;
}

// Expects a sprite with default origin, rotation and scale: the unflipped case sets the position
// alone and would keep an earlier turn.
void MapLoader::placeTile(sf::Sprite& sprite, std::uint32_t rawGid, sf::Vector2f cellPosition, int tileWidth,
                          int tileHeight)
{
    const bool horizontal = (rawGid & kTileFlipHorizontal) != 0;
    const bool vertical = (rawGid & kTileFlipVertical) != 0;
    const bool diagonal = (rawGid & kTileFlipDiagonal) != 0;
    if (!horizontal && !vertical && !diagonal) {
        sprite.setPosition(cellPosition);
        return;
    }
    // Turned about the cell's centre so the tile stays in its cell. Tiled's diagonal flip swaps x and y;
    // with SFML's clockwise rotation, a quarter turn and a mirrored y make that swap, and the
    // horizontal and vertical flips applied after it become mirrored axes of that turned sprite.
    const sf::Vector2f half(static_cast<float>(tileWidth) / 2.f, static_cast<float>(tileHeight) / 2.f);
    sprite.setOrigin(half);
    sprite.setPosition(cellPosition + half);
    const float flipX = horizontal ? -1.f : 1.f;
    const float flipY = vertical ? -1.f : 1.f;
    if (diagonal) {
        sprite.setRotation(90.f);
        // For the diagonal flip alone the scale is (1, -1): a point (x, y) from the centre becomes
        // (x, -y), and the quarter turn makes it (y, x). With the horizontal flip added the scale
        // is (1, 1) and the point ends at (-y, x), the swapped point mirrored.
        sprite.setScale(flipY, -flipX);
    } else {
        sprite.setScale(flipX, flipY);
    }
}

MapLoader::Level MapLoader::readLevel(const std::filesystem::path& mapFile,
                                     const std::filesystem::path& objectTypesFile)
{
    Level level{mapFile, TiledReader::parseFile(mapFile), {}};
    if (level.map.status != ParseStatus::OK)
        return level;
    std::string problem;
    // The types file is parsed while this call's argument is made, which also fills `problem`; it
    // can be tested only afterwards.
    level.map.applyObjectTypes(TiledReader::parseObjectTypesFile(objectTypesFile, problem));
    if (!problem.empty())
        level.kindsProblem = problem + "; objects get only the properties the map gives them";
    return level;
}

std::shared_ptr<GameObject> MapLoader::buildLevel(const Level& level, const ObjectHandler& onObject)
{
    if (!level.kindsProblem.empty())
        reportFailure(kMap, level.kindsProblem);
    loadMap(level.map, level.file.parent_path().string());
    auto mapObject = std::make_shared<GameObject>("map");
    createTileLayers(*mapObject, level.map);
    // An empty handler is allowed and builds the level without objects.
    if (onObject) {
        for (const TiledLayer& layer : level.map.layers) {
            for (const TiledObject& object : layer.objects)
                onObject(object, layer);
        }
    }
    const float mapWidth = static_cast<float>(level.map.width) * static_cast<float>(level.map.tileWidth);
    const float mapHeight = static_cast<float>(level.map.height) * static_cast<float>(level.map.tileHeight);
    // Looked up after the object loop, because the farmer exists only once onObject has made him.
    // An area of 0 is left out, as there is nothing to keep a camera within.
    if (const auto farmer = GameObjectManager::getInstance().getGameObject(kPlayerId); farmer && mapWidth > 0.f
        && mapHeight > 0.f) {
        if (const auto camera = farmer->getComponent<CameraCmp>())
            camera->keepWithin(sf::FloatRect(0.f, 0.f, mapWidth, mapHeight));
    }
    mapObject->init();
    GameObjectManager::getInstance().addGameObject(mapObject);
    return mapObject;
}

}
