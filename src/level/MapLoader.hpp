#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "level/TiledMap.hpp"
#include "platform/GameFolder.hpp"
#include "scene/TileLayerCmp.hpp"

namespace loam {

class GameObject;

/// Turns a parsed map into what the game keeps of it: the walk grid, the cached tileset
/// textures, and one draw layer with one TileLayerCmp per map layer. Stateless.
class MapLoader {
public:
    /// The walk grid has one cell per map tile, for maps of at most this many tiles each way;
    /// of a larger map it covers the first this many rows and columns.
    static constexpr int kLargestMapSide = 256;
    /// The tile layers the walk grid is read from.
    static constexpr const char* kGroundLayer = "Ground";
    static constexpr const char* kCowsLayer = "Cows";
    static constexpr const char* kColliderLayer = "Collider";

    /// What the lines of WalkGridResult::problems are about.
    static constexpr const char* kWalkGrid = "Walk grid";
    /// What the map's own problems (a template it cannot use) are told under.
    static constexpr const char* kMap = "Map";

    struct WalkGridResult {
        std::vector<std::vector<int>> grid;
        /// One line per "Ground", "Cows" or "Collider" layer that is missing or too short, and
        /// one for a map with no tiles or larger than kLargestMapSide either way.
        std::vector<std::string> problems;
    };

    /// One row per map row and one cell per map column, read from the layers at the map's own
    /// width. A cell is 1 where "Ground" has a tile and neither "Cows" nor "Collider" has one.
    /// Missing cells count as no ground, or as empty for "Cows" and "Collider". A map that
    /// failed to parse gives an empty grid and no problem lines (the parse error says enough).
    static WalkGridResult buildWalkGrid(const TiledMap& map);

    /// Rebuilds WalkGrid, then either writes "Parse error: " and the map's message to
    /// std::cout, or loads every tileset image from `mapFolder` joined with its path into the
    /// asset cache under the tileset's name.
    /// On failure: the walk grid's problems and the map's own go to reportFailure; a tileset
    /// image that does not load is told by the asset cache, then as "Could not load texture "
    /// and the quoted path on sf::err(); the load goes on.
    static void loadMap(const TiledMap& map, const std::string& mapFolder);

    /// One record per map layer, in map order, with sprites for the tiles it can draw.
    /// Tiles it cannot draw (an id no tileset covers, a tileset texture that is not cached or
    /// narrower than one tile, a tile size of 0, data shorter than the layer) are left out,
    /// with one reportFailure line per layer. A tileset whose texture did not load was told
    /// of when it failed, so its tiles add nothing to that line. Tiles draw from a padded copy
    /// of their tileset's texture in the asset cache (PaddedTileset), made once per call, or
    /// from the cached texture itself where there is none; each record holds the ones its
    /// tiles draw from.
    static std::vector<TileLayerData> buildTileLayers(const TiledMap& map);

    /// For each record of buildTileLayers, the k-th in map order: a draw layer of its name and
    /// order k (depth-sorted only if named "Objects"), and a TileLayerCmp on the render
    /// manager's window added to that layer and to `mapObject`'s components.
    static void createTileLayers(GameObject& mapObject, const TiledMap& map);

    /// Where in its tileset image a tile sits: `local` is the id minus the tileset's firstgid,
    /// `columns` the image width divided by the tile width (at least 1). False when the
    /// rectangle would lie beyond what a texture coordinate can hold.
    static bool tileRect(std::uint32_t local, unsigned columns, int tileWidth, int tileHeight, sf::IntRect& rect);

    /// Sets the sprite's placement for a tile at `cellPosition`, turned as Tiled shows it for
    /// the flip flags of `rawGid` (diagonal flip first, then horizontal, then vertical).
    static void placeTile(sf::Sprite& sprite, std::uint32_t rawGid, sf::Vector2f cellPosition, int tileWidth,
                          int tileHeight);

    /// Where Tiled is told of the game's object kinds and their properties' defaults; taken from the game folder.
    static inline const std::string kObjectTypesFile = GameFolder::asset("Tiled/objecttypes.json");

    /// A level as it was read from its file, before anything is built from it.
    struct Level {
        /// The map file, whole, as it was read: its folder is where the tilesets are taken from.
        std::filesystem::path file;
        /// Its objects have their kind's defaults.
        TiledMap map;
        /// Why the kinds' defaults could not be given, "" when they were or the map was not read.
        std::string kindsProblem;
    };

    /// Reads the level in `mapFile` and gives every object of a kind listed in `objectTypesFile`
    /// the kind's defaults for the properties it lacks. A types file that cannot be used leaves
    /// the objects as the map writes them; why is kept in kindsProblem, for the caller to tell
    /// (the checker as a note, the play state on standard error). Nothing is told here.
    static Level readLevel(const std::filesystem::path& mapFile,
                           const std::filesystem::path& objectTypesFile = kObjectTypesFile);

    using ObjectHandler = std::function<void(const TiledObject&, const TiledLayer&)>;

    /// The play state's map-loading sequence on a level readLevel read: tells its kindsProblem
    /// through reportFailure, runs loadMap with the map file's folder, creates the game object
    /// "map", runs createTileLayers, calls `onObject` for every object of every layer in file
    /// order (the object factory's place), keeps the farmer's camera, if one was made, within
    /// the map's area, and finally initialises "map" and adds it to the GameObjectManager. A map
    /// that failed to parse still yields an empty "map" object. Returns the "map" object.
    static std::shared_ptr<GameObject> buildLevel(const Level& level, const ObjectHandler& onObject);
};

}
