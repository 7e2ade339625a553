/*
 * Looks a level over without playing it and reports what would go wrong in the game. A Checker is
 * built for one level, flattens the map's objects into one list, builds the cows' walk grid, and
 * then runs its checks in turn, each adding lines to a shared Report of findings, notes and
 * problems. Problems alone decide between a playable level and a faulty one. The checks ask the
 * game's own rules, object factory and path search, so that their answers follow the game when
 * those change. Exceptions are turned into a report as well.
 */
#include "level/LevelChecker.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include "gameplay/GardenRules.hpp"
#include "gameplay/PatchCmp.hpp"
#include "level/LevelTuning.hpp"
#include "level/MapLoader.hpp"
#include "level/Medals.hpp"
#include "level/ObjectFactory.hpp"
#include "level/TiledReader.hpp"
#include "physics/PathSearch.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/SteeringCmp.hpp"
#include "physics/WalkGrid.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"

namespace loam {

namespace fs = std::filesystem;

namespace {

constexpr float kCellSize = GardenRules::kWalkCellSize;
// A plant's frame, when its sheet cannot be read, as the shipped sheets have it.
constexpr float kDefaultPlantFrame = 32.f;

// The cast drops the decimals to_string would print for a float: \"16\" rather than \"16.000000\".
const std::string kCellText = std::to_string(static_cast<int>(kCellSize));

std::string inQuotes(const std::string& text)
{
    return "'" + text + "'";
}

std::string quotedFile(const std::string& name)
{
    return inQuotes(PrintedName::of(name));
}

/// The id as the map holds it; the flip bits Tiled keeps in its top bits are told apart.
std::string tileIdText(std::uint32_t raw)
{
    // With the horizontal flip bit set, tile 5 is stored as 2147483653; the text then gives both
    // numbers, since the large one alone would match nothing the mapper sees in Tiled.
    std::string text = "id " + std::to_string(raw);
    if (raw & kTileFlagMask)
        text += ", which is " + std::to_string(raw & ~kTileFlagMask) + " with Tiled's flip bits";
    return text;
}

bool isKnownType(const std::string& type)
{
    // The comparison is exact, case included, because the factory's types are; checkNames looks
    // for near misses separately.
    const auto& known = ObjectFactory::kObjectTypes;
    return std::find(known.begin(), known.end(), type) != known.end();
}

sf::FloatRect boxOf(const TiledObject& object)
{
    return {static_cast<float>(object.x), static_cast<float>(object.y), static_cast<float>(object.width),
        static_cast<float>(object.height)};
}

std::string label(const TiledObject& object, const TiledLayer& layer)
{
    // Unnamed objects are told apart by Tiled's numeric id, since an empty name in quotes would
    // point the reader nowhere.
    std::string text = object.name.empty() ? "unnamed object #" + std::to_string(object.id)
                                           : "object " + inQuotes(object.name);
    if (!object.type.empty())
        text += " (" + object.type + ")";
    return text + " in layer " + inQuotes(layer.name);
}

/// As the collision pass sees two colliders built from these objects.
bool overlaps(const TiledObject& a, const TiledObject& b)
{
    return testOverlap(boxOf(a), boxOf(b)).hit;
}

// Drops whitespace inside the text as well as around it, so \" Pla yer\" and \"player\" compare
// equal. It serves only to suggest a type, not to accept one.
std::string trimmedLower(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // The cast to unsigned char is needed: isspace and tolower are undefined for a negative
        // char, which bytes of UTF-8 text can be.
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// An object with the layer it came from, which label needs to name it. Both pointers lead into the
// map's own vectors, so the map must outlive this and must not change meanwhile.
struct PlacedObject {
    const TiledObject* object;
    const TiledLayer* layer;
};

// What became of looking at an image file. The size means something only when the kind is Ok, so
// callers test the kind first.
struct ImageInfo {
    enum Kind { Missing, NotRegular, Unreadable, Ok } kind = Missing;
    sf::Vector2u size;
};

// Starts from a new report, so lines gathered before the exception are dropped and the reader gets
// the one problem that stopped the check.
LevelChecker::Report cannotCheck(const std::exception& exception)
{
    LevelChecker::Report report;
    report.problems.push_back(std::string("cannot check the map: ") + exception.what());
    return report;
}

// The state of one check of one level. It keeps references to the level and the report, so both
// must outlive it, and run is meant to be called once: a second call would add every object to the
// list again.
class Checker {
public:
    Checker(const MapLoader::Level& level, const fs::path& gameFolder, LevelChecker::Report& report)
        // Where the reader found it: a level the game names by a relative name is in the game folder,
        // and so are the tileset images named from its folder.
        : mapFile(GameFolder::resolve(level.file.string()))
        , gameFolder(gameFolder)
        , report(report)
        , level(level)
        , map(level.map)
    {
    }

    // The order matters in places: the object list is filled before any check reads it, and the
    // walk grid is built before the checks of cows and reachability search it. The status is set
    // last, when the problems are complete.
    void run()
    {
        // A map that failed to parse gets no further checks: they would only add problems that
        // follow from the first one.
        if (map.status != ParseStatus::OK) {
            report.status = LevelChecker::Unreadable;
            report.problems.push_back("cannot read the map: " + map.statusMessage);
            return;
        }
        // Notes and problems are assigned here, not appended, so this has to come before the first
        // call of problem, whose line would otherwise be overwritten.
        report.notes = map.notes;
        // Trouble with the object types file is a note, so on its own it does not keep a level
        // from being called playable.
        if (!level.kindsProblem.empty())
            report.notes.push_back(level.kindsProblem);
        report.problems = map.problems;
        if (!map.orientation.empty() && map.orientation != "orthogonal")
            problem("the map is " + map.orientation + ": the game draws only orthogonal maps, so its tiles and "
                    "objects would not be where Tiled shows them; make an orthogonal map");
        // Layer by layer, each in its own order. checkNames depends on this sequence to tell which
        // of two objects with one id replaces the other.
        for (const TiledLayer& layer : map.layers) {
            for (const TiledObject& object : layer.objects)
                objects.push_back({&object, &layer});
        }
        describeMap();
        checkWalkGrid();
        checkTiles();
        checkTilesets();
        checkPlayer();
        checkTrigger();
        checkPatches();
        checkTuning();
        checkTextures();
        checkTextureNames();
        checkCows();
        checkReachability();
        checkNames();
        for (std::string& line : Medals::problems(map))
            problem(std::move(line));
        report.status = report.problems.empty() ? LevelChecker::Playable : LevelChecker::HasProblems;
    }

private:
    void problem(std::string line) { report.problems.push_back(std::move(line)); }

    // Gives copies of the pointer pairs in map order. The vector is the caller's, so a pointer to
    // one of its elements lasts only as long as that vector.
    std::vector<PlacedObject> ofType(std::string_view type) const
    {
        std::vector<PlacedObject> found;
        for (const PlacedObject& placed : objects) {
            if (placed.object->type == type)
                found.push_back(placed);
        }
        return found;
    }

    /// `key` is a name as GameFolder::resolve gives it.
    ImageInfo image(const std::string& key)
    {
        // Failures are remembered as well as successes, so an image shared by many objects is
        // opened and decoded once for each key, even if it is broken.
        const auto cached = images.find(key);
        if (cached != images.end())
            return cached->second;
        ImageInfo info;
        std::error_code error;
        // The overload with an error code doesn't throw; a path whose status cannot be had keeps
        // the starting kind, Missing.
        const fs::file_status status = fs::status(key, error);
        // A folder or a FIFO is never opened: reading a FIFO waits for a writer that may never come.
        if (fs::exists(status) && !fs::is_regular_file(status))
            info.kind = ImageInfo::NotRegular;
        if (fs::is_regular_file(status)) {
            // SFML explains every failed decode on its error stream; the checker says it in its own words.
            std::ostringstream discarded;
            std::streambuf* previous = sf::err().rdbuf(discarded.rdbuf());
            sf::Image decoded;
            const bool loaded = decoded.loadFromFile(key);
            // The error stream is SFML's global one, so its own buffer must be back before
            // `discarded` goes out of scope, or later SFML messages would be written to a dead
            // buffer.
            sf::err().rdbuf(previous);
            info.kind = loaded ? ImageInfo::Ok : ImageInfo::Unreadable;
            info.size = decoded.getSize();
        }
        images[key] = info;
        return info;
    }

    void describeMap()
    {
        // These lines are plain description: none of them affects the verdict, even where one says
        // that a type creates nothing.
        std::vector<std::string>& out = report.findings;
        out.push_back("Map: " + PrintedName::of(mapFile.string()));
        out.push_back("Size: " + std::to_string(map.width) + " x " + std::to_string(map.height) + " tiles of "
                      + std::to_string(map.tileWidth) + " x " + std::to_string(map.tileHeight) + " pixels");
        for (const TiledLayer& layer : map.layers) {
            if (layer.kind == "tilelayer") {
                // Id 0 is an empty cell in Tiled's format, so only the other ids count as tiles.
                const long long tiles = std::count_if(layer.tiles.begin(), layer.tiles.end(),
                                                      [](std::uint32_t id) { return id != 0; });
                out.push_back("Layer " + inQuotes(layer.name) + ": tile layer, " + std::to_string(layer.width) + " x "
                              + std::to_string(layer.height) + ", " + std::to_string(tiles) + " tiles");
            } else {
                out.push_back("Layer " + inQuotes(layer.name) + ": object layer, "
                              + std::to_string(layer.objects.size()) + " objects");
            }
        }
        for (const TiledTileset& tileset : map.tilesets) {
            std::string line = "Tileset " + inQuotes(tileset.name) + ": ";
            // Kept apart because the range would run backwards: with firstgid 1 and no tiles it
            // would read \"ids 1 to 0\". With 64 tiles it reads \"ids 1 to 64\". The sum is made
            // in 64 bits so that a high firstgid cannot wrap round.
            if (tileset.tilecount == 0)
                line += "no tiles";
            else
                line += "ids " + std::to_string(tileset.firstgid) + " to "
                    + std::to_string(static_cast<unsigned long long>(tileset.firstgid) + tileset.tilecount - 1);
            line += ", image " + quotedFile(tileset.image);
            if (!tileset.source.empty())
                line += ", from " + quotedFile(tileset.source);
            out.push_back(line);
        }
        // The ordered map lists the types in the same order on every run, with untyped objects
        // first, as the empty string sorts before the rest.
        std::map<std::string, int> byType;
        for (const PlacedObject& placed : objects)
            ++byType[placed.object->type];
        std::string counts = "Objects:";
        if (byType.empty())
            counts += " none";
        for (const auto& [type, count] : byType) {
            // A colon at the end means that nothing is listed yet, so the first type follows a
            // space and later ones a comma: \"Objects: Collider 5, Player 1\".
            counts += (counts.back() == ':' ? " " : ", ") + (type.empty() ? std::string("(no type)") : type) + " "
                + std::to_string(count);
            if (!isKnownType(type))
                counts += " (creates nothing)";
        }
        out.push_back(counts);
        std::map<std::string, int> byTemplate;
        for (const PlacedObject& placed : objects) {
            if (!placed.object->templateFile.empty())
                ++byTemplate[placed.object->templateFile];
        }
        for (const auto& [file, count] : byTemplate)
            out.push_back("Template " + quotedFile(file) + ": " + std::to_string(count)
                          + (count == 1 ? " object" : " objects"));
    }

    void checkWalkGrid()
    {
        MapLoader::WalkGridResult walk = MapLoader::buildWalkGrid(map);
        // The grid is kept even if building it raised problems, as the later checks of cows and
        // paths search whatever came out. Only this member is moved from, so walk.problems can
        // still be read below.
        grid = std::move(walk.grid);
        for (const std::string& line : walk.problems)
            problem(std::string(MapLoader::kWalkGrid) + ": " + line);
        // A layer of another width shifts the rows: in a map 40 wide, row 1 is looked for at index
        // 40, while a layer 30 wide has it at index 30. A layer that is not there is passed over
        // in this loop.
        for (const char* name : {MapLoader::kGroundLayer, MapLoader::kCowsLayer, MapLoader::kColliderLayer}) {
            const TiledLayer* layer = map.getLayer(name);
            if (layer && layer->kind != "tilelayer")
                problem("layer " + inQuotes(name) + " is an object layer; the walk grid reads it as a tile layer");
            else if (layer && layer->width != map.width)
                problem("layer " + inQuotes(name) + " is " + std::to_string(layer->width) + " tiles wide, not "
                        + std::to_string(map.width) + " as the map: the walk grid reads it as "
                        + std::to_string(map.width) + " wide and would not line up");
        }
        // Cows walk on cells of 16 pixels whatever the map says, so with tiles of 32 the blocked
        // cells would lie at half the distance from the origin that the drawn walls do.
        if (static_cast<float>(map.tileWidth) != kCellSize || static_cast<float>(map.tileHeight) != kCellSize)
            problem("the map's tiles are " + std::to_string(map.tileWidth) + " x " + std::to_string(map.tileHeight)
                    + " pixels, not " + kCellText + " x " + kCellText
                    + ": the cows' walk grid would not line up with the world");
    }

    void checkTiles()
    {
        for (const TiledLayer& layer : map.layers) {
            // Bounded by both the stored tiles and the layer's stated area, so a short tile list
            // isn't read past its end. The product is made in long long, since two large ints
            // could overflow.
            const std::size_t used = std::min<std::size_t>(
                layer.tiles.size(), static_cast<std::size_t>(static_cast<long long>(layer.width) * layer.height));
            long long uncovered = 0;
            std::size_t first = 0;
            for (std::size_t i = 0; i < used; ++i) {
                // The increment comes last in the condition, so it runs only for a tile that is
                // not empty and has no tileset; the old value 0 marks the first such tile.
                if (layer.tiles[i] != 0 && !map.findTileset(layer.tiles[i]) && uncovered++ == 0)
                    first = i;
            }
            // Besides skipping layers with nothing to tell, this keeps a layer of width 0 from the
            // division below: it has no used tiles, so nothing was counted.
            if (uncovered == 0)
                continue;
            const std::size_t width = static_cast<std::size_t>(layer.width);
            // One line per layer with a total, not one per tile. The index turns into a place by
            // the layer's width: with width 40, index 85 is column 5, row 2.
            problem("layer " + inQuotes(layer.name) + ": " + std::to_string(uncovered)
                    + " tiles have ids no tileset covers (the first at column " + std::to_string(first % width)
                    + ", row " + std::to_string(first / width) + ", " + tileIdText(layer.tiles[first])
                    + "); they are not drawn");
        }
        if ((map.tileWidth <= 0 || map.tileHeight <= 0) && !map.layers.empty())
            problem("the map's tile size is 0: no tile can be drawn");
    }

    void checkTilesets()
    {
        // Tileset images are named from the map's folder, whereas the objects' textures in
        // checkTextures are resolved from the game folder.
        const fs::path folder = mapFile.parent_path();
        for (const TiledTileset& tileset : map.tilesets) {
            const std::string where = "tileset " + inQuotes(tileset.name);
            if (tileset.image.empty()) {
                problem(where + " has no single image (an image collection): the game cannot draw its tiles");
                // Without an image there is nothing to measure, and the margin and tile size
                // checks below are skipped for this tileset as well.
                continue;
            }
            const std::string path = GameFolder::resolve(folder, tileset.image);
            const ImageInfo info = image(path);
            // At most one line comes out of this chain. The width is looked at only for an image
            // that decoded, and the tile width is known to be positive before it is cast to
            // unsigned, where a negative one would turn huge.
            if (info.kind == ImageInfo::Missing)
                problem(where + ": its image " + quotedFile(path) + " does not exist");
            else if (info.kind == ImageInfo::NotRegular)
                problem(where + ": its image " + quotedFile(path) + " is not a regular file");
            else if (info.kind == ImageInfo::Unreadable)
                problem(where + ": its image " + quotedFile(path) + " cannot be read as an image");
            else if (map.tileWidth > 0 && info.size.x < static_cast<unsigned>(map.tileWidth))
                problem(where + ": its image is " + std::to_string(info.size.x)
                        + " pixels wide, narrower than one tile: its tiles are not drawn");
            if (tileset.margin != 0 || tileset.spacing != 0)
                problem(where + " has a margin or spacing; the game cuts tiles edge to edge, so they would be drawn "
                        "shifted");
            // A tile size of 0 in the tileset is not compared; each axis is judged by itself, so
            // 16 x 32 tiles in a 16 x 16 map are told.
            if ((tileset.tileWidth != 0 && tileset.tileWidth != map.tileWidth)
                || (tileset.tileHeight != 0 && tileset.tileHeight != map.tileHeight))
                problem(where + " has " + std::to_string(tileset.tileWidth) + " x " + std::to_string(tileset.tileHeight)
                        + " tiles but the map " + std::to_string(map.tileWidth) + " x "
                        + std::to_string(map.tileHeight) + "; the game cuts every tileset at the map's tile size");
        }
    }

    void checkPlayer()
    {
        bool found = false;
        // A farmer needs both the type and the name. Objects that have only the type are told one
        // by one, and if no true farmer turns up the level gets a further problem for that.
        for (const PlacedObject& placed : ofType(ObjectFactory::kPlayerType)) {
            if (ObjectFactory::isFarmer(*placed.object))
                found = true;
            else
                problem(label(*placed.object, *placed.layer)
                        + " is of type Player but not named \"Player\": it gets no sprite and is not the player");
        }
        if (!found)
            problem("no object named \"Player\" of type Player: the level has no farmer");
    }

    void checkTrigger()
    {
        // Walls and the water trigger share one type and differ by what isWaterTrigger says, so
        // one list serves both loops: the outer one picks triggers, the inner one the walls around
        // them.
        const std::vector<PlacedObject> colliders = ofType(ObjectFactory::kColliderType);
        bool found = false;
        for (const PlacedObject& trigger : colliders) {
            if (!ObjectFactory::isWaterTrigger(*trigger.object))
                continue;
            found = true;
            for (const PlacedObject& other : colliders) {
                // Two triggers on top of each other are not reported, since either one can refill
                // the can; only a plain wall can get in the way.
                if (other.object != trigger.object && !ObjectFactory::isWaterTrigger(*other.object)
                    && overlaps(*trigger.object, *other.object))
                    problem(label(*trigger.object, *trigger.layer) + " overlaps " + label(*other.object, *other.layer)
                            + ": the game may find the wall there instead of the player, and the can would not refill");
            }
        }
        if (!found)
            problem("no object named \"Trigger\" of type Collider: the watering can can never be refilled");
    }

    void checkPatches()
    {
        // Holds the first patch seen for each plant type. The pointers lead into the vector the
        // loop runs over, so they must not be used after the loop.
        std::map<std::string, const PlacedObject*> byPlantType;
        for (const PlacedObject& placed : ofType(ObjectFactory::kPatchType)) {
            const std::string plantType = placed.object->getPropertyText("Type");
            if (plantType.empty()) {
                // Plant numbers start at 0, so the last one is one less than the count per patch.
                const std::string last = ObjectFactory::plantId("", ObjectFactory::kPlantsPerPatch - 1);
                problem(label(*placed.object, *placed.layer) + " has no \"Type\" text: its plants would be named "
                        + ObjectFactory::plantId("", 0) + " to " + last + " and clash with any other such patch");
                continue;
            }
            const auto earlier = byPlantType.find(plantType);
            // Later patches are all compared with the first of their type, which stays in the map:
            // three patches of one type give two problems, both naming the first.
            if (earlier != byPlantType.end())
                problem(label(*placed.object, *placed.layer) + " has the same \"Type\" " + inQuotes(plantType) + " as "
                        + label(*earlier->second->object, *earlier->second->layer)
                        + ": its plants would replace the other patch's");
            else
                byPlantType[plantType] = &placed;
        }
    }

    void checkTuning()
    {
        // problemOf answers with an empty string when there is nothing to tell, and such an answer
        // must not reach the report, where any line makes the level faulty.
        const auto tell = [this](const std::string& line) {
            if (!line.empty())
                problem(line);
        };
        tell(LevelTuning::problemOf("the map", map.getProperty(LevelTuning::kPace), LevelTuning::kPaceRange));
        for (const PlacedObject& placed : ofType(ObjectFactory::kPatchType)) {
            const std::string where = label(*placed.object, *placed.layer);
            // Both starting values are held to the same range, and each can give its own line for
            // one patch.
            for (const char* start : {LevelTuning::kStartWater, LevelTuning::kStartHeart})
                tell(LevelTuning::problemOf(where, placed.object->getProperty(start), LevelTuning::kStart));
        }
    }

    void checkTextures()
    {
        // Each object gives at most one line here: the tests go from the property itself to its
        // type, its text and then the file, and the first that fails ends them, as the later ones
        // would have nothing to work on.
        for (const PlacedObject& placed : objects) {
            if (!ObjectFactory::readsTexture(placed.object->type))
                continue;
            const std::string where = label(*placed.object, *placed.layer);
            const TiledProperty* property = placed.object->getProperty("Texture");
            if (!property) {
                problem(where + " has no \"Texture\" property: it would have no sprite");
                continue;
            }
            if (property->type != "string" && property->type != "file") {
                problem(where + ": its \"Texture\" property is of type " + property->type
                        + "; the game reads only string and file properties, so it would have no sprite");
                continue;
            }
            if (property->text.empty()) {
                problem(where + ": its \"Texture\" is empty: it would have no sprite");
                continue;
            }
            // The file is looked up by the property's `text`, while the messages quote `written`
            // and add the resolved path where that helps to find a misplaced file.
            const std::string path = GameFolder::resolve(gameFolder, property->text);
            const ImageInfo info = image(path);
            if (info.kind == ImageInfo::Missing)
                problem(where + ": its Texture " + quotedFile(property->written) + " does not exist (looked for "
                        + quotedFile(path) + ")");
            else if (info.kind == ImageInfo::NotRegular)
                problem(where + ": its Texture " + quotedFile(property->written) + " is not a regular file (looked for "
                        + quotedFile(path) + ")");
            else if (info.kind == ImageInfo::Unreadable)
                problem(where + ": its Texture " + quotedFile(property->written) + " cannot be read as an image");
        }
    }

    /// The asset cache keeps one texture under a name: replays the names the game loads the
    /// level's textures under, tilesets first, to find one that would take another's place.
    /// Objects share their pictures by file; only the tilesets and the icons load theirs under names.
    void checkTextureNames()
    {
        std::map<std::string, std::string> taken;
        // The icons' names are entered first, so a tileset that bears one of them is reported just
        // as two tilesets of one name are.
        for (const std::string_view key : ObjectFactory::kIconTextureKeys)
            taken[std::string(key)] = "the plants' icons";
        const fs::path folder = mapFile.parent_path();
        for (const TiledTileset& tileset : map.tilesets) {
            // An image that does not load leaves the cache as it was.
            if (tileset.image.empty() || image((folder / tileset.image).string()).kind != ImageInfo::Ok)
                continue;
            const std::string what = "tileset " + inQuotes(tileset.name);
            const auto earlier = taken.find(tileset.name);
            if (earlier != taken.end())
                problem(what + " loads its texture under the name " + inQuotes(tileset.name) + ", already taken by "
                        + earlier->second + ": the game keeps one texture under a name, so one replaces the other");
            else
                taken[tileset.name] = what;
        }
    }

    // Answers for the grid built by checkWalkGrid; before that the grid is empty.
    bool walkable(GridCell cell) const { return isWalkable(grid, cell); }

    // Uses the cows' own steering to turn pixels into a cell, so the checker and the game cannot
    // disagree at cell edges. The arguments are x then y, but the cell is row then column: y
    // decides `first` and x decides `second`.
    static GridCell cellOf(float x, float y) { return SteeringCmp::cellOf(sf::Vector2f(x, y), kCellSize); }

    void checkCows()
    {
        // The cell is taken from the object's x and y as the map gives them, the same point
        // checkReachability starts its searches from.
        for (const PlacedObject& cow : ofType(ObjectFactory::kCowType)) {
            const GridCell cell = cellOf(static_cast<float>(cow.object->x), static_cast<float>(cow.object->y));
            if (!walkable(cell))
                problem(label(*cow.object, *cow.layer) + " starts on cell (row " + std::to_string(cell.first)
                        + ", column " + std::to_string(cell.second) + "), which the walk grid blocks");
        }
    }

    sf::Vector2f plantFrame(const TiledObject& patch)
    {
        // Works quietly: a missing or broken sheet is already told by checkTextures, so here it
        // only means falling back to 32 x 32.
        const std::string texture = patch.getPropertyText("Texture");
        if (!texture.empty()) {
            const ImageInfo info = image(GameFolder::resolve(gameFolder, texture));
            const unsigned columns = ObjectFactory::kPlantSheetColumns;
            const unsigned rows = ObjectFactory::kPlantSheetRows;
            // A sheet smaller than its own grid of frames would give a frame size of 0 by the
            // integer division below, so it gets the default too.
            if (info.kind == ImageInfo::Ok && info.size.x >= columns && info.size.y >= rows)
                return {static_cast<float>(info.size.x / columns), static_cast<float>(info.size.y / rows)};
        }
        return {kDefaultPlantFrame, kDefaultPlantFrame};
    }

    /// Every walkable cell a cow could be sent to for a plant of this patch: where the plants start,
    /// and wherever they wander with their centre inside the patch.
    std::set<GridCell> plantCells(const TiledObject& patch)
    {
        // Plants wander by their centre, but their position is the top-left corner, half a frame
        // up and left of it. The range sampled is therefore the patch shifted by half a frame: a
        // patch at x 160, 64 wide, with frames of 32 gives positions from 144 to 208, columns 9 to
        // 13.
        const sf::Vector2f frame = plantFrame(patch);
        const auto sampleAxis = [](float low, float high, std::size_t cells) {
            // Past the grid's edge every cell is off the grid, so the samples stop there.
            const float limit = static_cast<float>(cells + 2) * kCellSize;
            std::vector<float> samples;
            // Steps of 1 pixel cannot jump over a cell of 16. The limits also keep the loop finite
            // on absurd sizes: past 2^24 adding 1 to a float changes nothing. For 40 cells the
            // limit is 42 * 16 = 672.
            for (float p = std::max(low, -limit); p <= std::min(high, limit); p += 1.f)
                samples.push_back(p);
            // Steps from a fractional start may stop short of the upper end, and the last cell
            // with it, so the end is added by itself.
            samples.push_back(high);
            return samples;
        };
        const sf::Vector2f position(static_cast<float>(patch.x), static_cast<float>(patch.y));
        const sf::Vector2f size(static_cast<float>(patch.width), static_cast<float>(patch.height));
        // The two axes are sampled apart and combined afterwards, as the area is a rectangle; sets
        // drop the many samples that fall in one cell.
        std::set<int> rows, columns;
        // front() on an empty grid is undefined, hence the test. The first row's length stands for
        // all rows.
        const std::size_t gridColumns = grid.empty() ? 0 : grid.front().size();
        for (const float x : sampleAxis(position.x - frame.x * 0.5f, position.x + size.x - frame.x * 0.5f, gridColumns))
            columns.insert(cellOf(x, 0.f).second);
        for (const float y : sampleAxis(position.y - frame.y * 0.5f, position.y + size.y - frame.y * 0.5f, grid.size()))
            rows.insert(cellOf(0.f, y).first);
        std::set<GridCell> cells;
        for (const int row : rows) {
            for (const int column : columns) {
                if (walkable({row, column}))
                    cells.insert({row, column});
            }
        }
        // The start is tested apart because on a small patch it can lie outside the wandering
        // range. With four plants and frames of 32, a patch 16 wide has positions from x - 16 to
        // x, yet its plants start at x + 4.
        const sf::Vector2f start = PatchCmp::plantStart(position, size, ObjectFactory::kPlantsPerPatch);
        const GridCell first = cellOf(start.x, start.y);
        if (walkable(first))
            cells.insert(first);
        return cells;
    }

    void checkReachability()
    {
        const std::vector<PlacedObject> cows = ofType(ObjectFactory::kCowType);
        // A level without cows has nobody to reach the plants, so the question does not arise and
        // no problem is told.
        if (cows.empty())
            return;
        for (const PlacedObject& patch : ofType(ObjectFactory::kPatchType)) {
            const std::set<GridCell> goals = plantCells(*patch.object);
            bool reached = false;
            for (const PlacedObject& cow : cows) {
                const GridCell start = cellOf(static_cast<float>(cow.object->x), static_cast<float>(cow.object->y));
                // One cow with a path to one cell is enough for a patch. The inner break leaves
                // only the loop over cells, so the flag is tested again to leave the loop over
                // cows. A patch nobody reaches costs the most: a search for every cow and every
                // cell.
                for (const GridCell& goal : goals) {
                    // An empty path is how the search says that there is no way.
                    if (!findPath(grid, PathNode{start.first, start.second, 0, 0, 0}, goal).empty()) {
                        reached = true;
                        break;
                    }
                }
                if (reached)
                    break;
            }
            // With no walkable cell the inner loop had nothing to try and the flag stayed false;
            // the message then names the blocked ground as the cause, not a wall on the way.
            if (!reached)
                problem("no cow can reach " + label(*patch.object, *patch.layer)
                        + (goals.empty() ? ": the walk grid blocks every cell under it" : ""));
        }
    }

    /// Replays the order in which the game registers objects by id, to find which replace others.
    void checkNames()
    {
        // What holds an id at this point of the replay: the words to describe it by, and whether
        // it counts as a plant.
        struct Registered {
            std::string what;
            bool plant;
        };
        std::map<std::string, Registered> registry;
        int plants = 0;
        // Enters one id as the game would, the newcomer taking the place of the earlier holder.
        // The plant count follows: a replaced plant is taken off before the new one is added, so
        // two patches of four plants with one Type end at 4, not 8.
        const auto add = [&](const std::string& id, const Registered& entry) {
            const auto earlier = registry.find(id);
            if (earlier != registry.end()) {
                if (earlier->second.plant)
                    --plants;
                // Plants of two patches with one Type are already told as such.
                if (!(earlier->second.plant && entry.plant))
                    problem(entry.what + " has the id " + inQuotes(id) + " that " + earlier->second.what
                            + " already has: it replaces it in the game");
            }
            if (entry.plant)
                ++plants;
            registry[id] = entry;
        };
        for (const PlacedObject& placed : objects) {
            const TiledObject& object = *placed.object;
            // Objects of unknown type are not registered, so their names cannot clash. A type that
            // differs from a known one only in case or spaces, such as \"player \", gets a hint;
            // any other is left to the \"creates nothing\" remark in the findings.
            if (!isKnownType(object.type)) {
                for (const std::string_view known : ObjectFactory::kObjectTypes) {
                    if (!object.type.empty() && trimmedLower(object.type) == trimmedLower(std::string(known)))
                        problem(label(object, *placed.layer) + " has the type " + inQuotes(object.type)
                                + "; types are compared exactly, so it creates nothing (did you mean "
                                + std::string(known) + "?)");
                }
                continue;
            }
            const std::string what = label(object, *placed.layer);
            // The plants are entered before the patch itself, so a patch named like one of its own
            // plants replaces that plant and lowers the count.
            if (object.type == ObjectFactory::kPatchType) {
                const std::string plantType = object.getPropertyText("Type");
                for (int i = 0; i < ObjectFactory::kPlantsPerPatch; ++i) {
                    const std::string id = ObjectFactory::plantId(plantType, i);
                    add(id, {"plant " + inQuotes(id) + " of " + what, true});
                }
            }
            // Unnamed objects share the empty id, so from the second one on each is told as
            // replacing the one before.
            add(object.name, {what, false});
        }
        // Entered last, so an object named \"map\" is the one that gets replaced.
        add("map", {"the map's own object", false});
        // Counts the plants still registered at the end, not all that were made, as the test for a
        // lost garden below needs.
        report.findings.push_back("Plants: " + std::to_string(plants));
        // A note, not a problem: the game plays such a level as it should, only more slowly.
        if (registry.size() > ObjectFactory::kMostObjects)
            report.notes.push_back("the level makes " + std::to_string(registry.size()) + " game objects, more than the "
                                   + std::to_string(ObjectFactory::kMostObjects)
                                   + " the game plays at ease: every frame tests each one's box against every "
                                     "other's, so play may slow down");
        // Fewer than 12 is lost, so 11 plants fail and 12 pass: with four to a patch, a level
        // needs three patches whose plants all keep their ids.
        if (GardenRules::isLost(static_cast<std::size_t>(plants)))
            problem("the level makes " + std::to_string(plants) + " plants, fewer than "
                    + std::to_string(GardenRules::kFewestPlants) + ": the game would end at once");
    }

    fs::path mapFile;
    fs::path gameFolder;
    LevelChecker::Report& report;
    const MapLoader::Level& level;
    const TiledMap& map;
    // Every object of every layer in map order, filled at the start of run; the entries point into
    // `map`.
    std::vector<PlacedObject> objects;
    // Rows first, then columns, as the cells are; filled by checkWalkGrid.
    std::vector<std::vector<int>> grid;
    // Results of image() by file name, shared by the checks of tilesets, textures and plant
    // frames.
    std::map<std::string, ImageInfo> images;
};

}

LevelChecker::Report LevelChecker::check(const std::filesystem::path& mapFile, const std::filesystem::path& gameFolder)
{
    // Reading the level can throw before there is a Checker, so this overload catches on its own;
    // what happens during the checks is caught by the other one.
    try {
        // A "file" property names its file from the map's folder: absolute, it means the same from the game folder.
        std::error_code error;
        const fs::path absoluteFile = fs::absolute(mapFile, error);
        // If no absolute path can be made, the path is used as it was given, and the reading
        // itself then decides.
        return check(MapLoader::readLevel(error ? mapFile : absoluteFile,
                                          GameFolder::resolve(gameFolder, MapLoader::kObjectTypesFile)),
                     gameFolder);
    } catch (const std::exception& exception) {
        return cannotCheck(exception);
    }
}

LevelChecker::Report LevelChecker::check(const MapLoader::Level& level, const std::filesystem::path& gameFolder)
{
    Report report;
    try {
        Checker(level, gameFolder, report).run();
    } catch (const std::exception& exception) {
        // Replaces the report as a whole, since a half-finished one would hold findings without a
        // verdict that fits them.
        report = cannotCheck(exception);
    }
    return report;
}

void LevelChecker::print(const Report& report, std::ostream& out)
{
    // Problems come after the findings and notes, next to the verdict, so that a long description
    // does not push them out of sight.
    for (const std::string& line : report.findings)
        out << line << '\n';
    for (const std::string& line : report.notes)
        out << "Note: " << line << '\n';
    for (const std::string& line : report.problems)
        out << "Problem: " << line << '\n';
    // The verdict follows the status alone. In the middle case the count is that of the lines
    // printed just above, with the singular for exactly one.
    switch (report.status) {
    case Playable:
        out << "The level is playable.\n";
        break;
    case HasProblems:
        out << report.problems.size() << (report.problems.size() == 1 ? " problem" : " problems")
            << ": the level loads, but does not play as it should.\n";
        break;
    case Unreadable:
        out << "The level cannot be read.\n";
        break;
    }
    out.flush();
}

}
