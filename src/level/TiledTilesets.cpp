/*
 * Turns the map's "tilesets" array into records appended to the caller's vector in file order.
 * Each entry's name, source and first id come from the map itself; a source then decides whether
 * the remaining fields come from the entry or from the JSON file it names, and both ways end in
 * readFields. The first failure stops everything with its message in `fields`, and the records
 * appended before it stay in the vector.
 */
#include "level/TiledTilesets.hpp"

#include <nlohmann/json.hpp>

#include "level/TiledFile.hpp"
#include "platform/GameFolder.hpp"

namespace loam {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// The largest first id: the bits above it are Tiled's flip flags.
constexpr long long kGidMax = 0x0FFFFFFF;

// Used for an embedded entry and for the root of an external file alike; `where` tells the
// messages which one it is. The && chain stops at the first field refused, so the later ones are
// not read and the tileset may be half filled on false.
bool readFields(TiledFields& fields, const json& entry, const std::string& where, TiledTileset& tileset)
{
    using Fraction = TiledFields::Fraction;
    constexpr long long kIntMax = TiledFields::kIntMax;
    return fields.readString(entry, "name", where, tileset.name)
        && fields.readString(entry, "image", where, tileset.image)
        && fields.readUnsigned(entry, "tilecount", where, 0, TiledFields::kIdMax, tileset.tilecount)
        && fields.readInt(entry, "tilewidth", where, 0, kIntMax, Fraction::Refuse, tileset.tileWidth)
        && fields.readInt(entry, "tileheight", where, 0, kIntMax, Fraction::Refuse, tileset.tileHeight)
        && fields.readInt(entry, "columns", where, 0, kIntMax, Fraction::Refuse, tileset.columns)
        && fields.readInt(entry, "margin", where, 0, kIntMax, Fraction::Refuse, tileset.margin)
        && fields.readInt(entry, "spacing", where, 0, kIntMax, Fraction::Refuse, tileset.spacing)
        && fields.readInt(entry, "imagewidth", where, 0, kIntMax, Fraction::Refuse, tileset.imageWidth)
        && fields.readInt(entry, "imageheight", where, 0, kIntMax, Fraction::Refuse, tileset.imageHeight);
}

// Needs tileset.source set by the caller. The extension is judged before the disk is touched, so a
// file of the wrong kind is refused as Unsupported even if it does not exist.
bool readExternal(TiledFields& fields, const fs::path& mapFolder, TiledTileset& tileset)
{
    const std::string where = "tileset file " + TiledFields::quotedFile(tileset.source);
    const std::string extension = tiledExtension(tileset.source);
    if (extension == ".tsx")
        return fields.fail(where + " is an XML tileset, which the game cannot read; in Tiled, embed it in the "
                           "map (the Embed Tileset button of the Tilesets view) or save it as a JSON tileset "
                           "(.tsj) and point the map at that",
                           ParseStatus::Unsupported);
    if (extension != ".tsj" && extension != ".json")
        return fields.fail(where + " is not a JSON tileset (.tsj or .json); in Tiled, embed it in the map or "
                           "save it as a .tsj file",
                           ParseStatus::Unsupported);
    const fs::path file = GameFolder::resolve(mapFolder, tileset.source);
    // Messages up to here quote the source as the map spells it; from here on they give the
    // resolved path, which shows where the game really looked.
    const std::string fileWhere = "tileset file " + TiledFields::quotedFile(file.string());
    json root;
    std::string problem;
    if (!readTiledJsonFile(file, root, problem))
        return fields.fail(fileWhere + " " + problem);
    if (!root.is_object())
        return fields.fail(fileWhere + " is not a Tiled tileset");
    if (!readFields(fields, root, fileWhere, tileset))
        return false;
    // Tiled saves an external tileset's image relative to the tileset file, the game joins it to the map's folder.
    tileset.image = GameFolder::resolve(fs::path(tileset.source).parent_path(), tileset.image);
    return true;
}

}

bool readTiledTilesets(TiledFields& fields, const json& root, const fs::path& mapFolder,
                       std::vector<TiledTileset>& tilesets, std::vector<std::string>& notes)
{
    const json* list = nullptr;
    if (!fields.findArray(root, "tilesets", "map", list))
        return false;
    // A null list after a successful findArray means there is nothing to read, which is success
    // with no tilesets added.
    if (!list)
        return true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        // Entries are numbered from 1 in messages, so index 0 is "tileset #1", until a name or a
        // source gives a better label below.
        std::string where = "tileset #" + std::to_string(i + 1);
        if (!entry.is_object())
            return fields.fail(where + " must be an object, not " + TiledFields::describe(entry));
        TiledTileset tileset;
        if (!fields.readString(entry, "name", where, tileset.name)
            || !fields.readString(entry, "source", where, tileset.source))
            return false;
        if (!tileset.name.empty())
            where = "tileset " + TiledFields::inQuotes(tileset.name);
        else if (!tileset.source.empty())
            where = "tileset " + TiledFields::quotedFile(tileset.source);
        // The first id belongs to the map, so it is read from the entry even when the rest lives
        // in an external file. It starts at 1 because Tiled uses 0 for an empty cell.
        if (!entry.contains("firstgid"))
            return fields.fail(where + " has no 'firstgid'");
        if (!fields.readUnsigned(entry, "firstgid", where, 1, kGidMax, tileset.firstgid))
            return false;
        const bool read = tileset.source.empty() ? readFields(fields, entry, where, tileset)
                                                 : readExternal(fields, mapFolder, tileset);
        if (!read)
            return false;
        // Not a failure: the tileset is still appended with its first id, so the vector keeps one
        // record per entry.
        if (tileset.image.empty())
            notes.push_back(where + " has no single image (an image collection); its tiles cannot be drawn");
        tilesets.push_back(std::move(tileset));
    }
    return true;
}

}
