/*
 * Turns the JSON that Tiled saves into a TiledMap, or into a failed one that carries just a status
 * and a message. parseFile gets the text, turns XML away and passes the rest to parseText, which
 * parses it and runs one MapReading over the root. MapReading walks the header, layers and objects
 * itself and leaves tile data, templates and tilesets to helpers. Each step returns false on
 * failure, which ends the read at once, and the status and message are then taken from the shared
 * TiledFields. Object types files take a shorter path of their own through the same field readers.
 */
#include "level/TiledReader.hpp"

#include <cctype>
#include <cstdint>
#include <new>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/TiledFields.hpp"
#include "level/TiledFile.hpp"
#include "level/TiledTemplates.hpp"
#include "level/TiledTileData.hpp"
#include "level/TiledTilesets.hpp"
#include "platform/PrintedName.hpp"

namespace loam {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Fraction = TiledFields::Fraction;
constexpr long long kIntMax = TiledFields::kIntMax;
constexpr long long kIntMin = TiledFields::kIntMin;
const char* const kTmxMessage = "a TMX (XML) map: export it from Tiled as JSON (.tmj)";
// Kept a whole number of MiB because readTiledFile words its size limit in MiB.
constexpr std::uintmax_t kMaxObjectTypesBytes = 1024u * 1024u;

// `index` counts from 0 and the label from 1, so an unnamed first layer is "layer #1 (unnamed)".
std::string layerLabel(const std::string& name, std::size_t index)
{
    if (!name.empty())
        return "layer " + TiledFields::inQuotes(name);
    return "layer #" + std::to_string(index + 1) + " (unnamed)";
}

/// One read of a map's JSON: its layers and objects here, the rest through the reader's parts.
class MapReading {
public:
    // The helpers keep references to this object's own members, so a MapReading must stay where it
    // was built and not be copied or moved.
    explicit MapReading(const fs::path& mapFolder)
        : mapFolder(mapFolder)
        , templates(mapFolder, problems)
        , tileData(fields, notes)
    {
    }

    /// On success the map's status is OK and it holds the notes and problems of the read.
    bool read(const json& root, TiledMap& map)
    {
        // A failed read can leave `map` partly filled; parseText drops it and builds a new one for
        // the failure.
        if (!readMap(root, map))
            return false;
        map.status = ParseStatus::OK;
        // Moving the notes and problems out empties this object's lists, one reason a MapReading
        // serves a single read. The running tile count in tileData is another.
        map.notes = std::move(notes);
        map.problems = std::move(problems);
        return true;
    }

    const TiledFields& getFields() const { return fields; }

private:
    bool readMap(const json& root, TiledMap& map)
    {
        if (!root.is_object())
            return fields.fail("the file is not a Tiled map: it holds " + TiledFields::describe(root)
                               + ", not a JSON object");
        std::string type;
        if (!fields.readString(root, "type", "map", type))
            return false;
        // An empty type is let through here; readLayers still refuses a file that has no 'layers'.
        if (!type.empty() && type != "map")
            return fields.fail("the file is a Tiled " + TiledFields::inQuotes(type) + ", not a map");
        bool infinite = false;
        if (!fields.readBool(root, "infinite", "map", infinite))
            return false;
        // Asked before any layer is read, so the designer is told which setting to change rather
        // than hearing of a layer whose tiles are stored in chunks.
        if (infinite)
            return fields.fail("the map is infinite, which the game cannot read; untick 'Infinite' in the map's "
                               "properties in Tiled and save again",
                               ParseStatus::Unsupported);
        if (!fields.readInt(root, "width", "map", 0, kIntMax, Fraction::Refuse, map.width)
            || !fields.readInt(root, "height", "map", 0, kIntMax, Fraction::Refuse, map.height)
            || !fields.readInt(root, "tilewidth", "map", 0, kIntMax, Fraction::Refuse, map.tileWidth)
            || !fields.readInt(root, "tileheight", "map", 0, kIntMax, Fraction::Refuse, map.tileHeight))
            return false;
        // Widened before multiplying, since 65536 x 65536 would overflow an int. The limit is 1 <<
        // 20 tiles, so 1024 x 1024 passes and 1025 x 1024 is refused before any layer is read.
        if (static_cast<long long>(map.width) * map.height > TiledTileData::kMaxLayerTiles)
            return fields.fail("the map is " + std::to_string(map.width) + " x " + std::to_string(map.height)
                               + " tiles; a level may hold at most " + std::to_string(TiledTileData::kMaxLayerTiles));
        if (!fields.readString(root, "orientation", "map", map.orientation)
            || !fields.readProperties(root, "map", mapFolder, map.properties))
            return false;
        return readLayers(root, map.layers) && readTiledTilesets(fields, root, mapFolder, map.tilesets, notes);
    }

    bool readLayers(const json& root, std::vector<TiledLayer>& layers)
    {
        const auto found = root.find("layers");
        if (found == root.end())
            return fields.fail("the file has no 'layers', so it is not a Tiled map");
        if (!found->is_array())
            return fields.fail("map: 'layers' must be a list, not " + TiledFields::describe(*found));
        for (std::size_t i = 0; i < found->size(); ++i) {
            const json& entry = (*found)[i];
            if (!entry.is_object())
                return fields.fail("layer #" + std::to_string(i + 1) + " must be an object, not "
                                   + TiledFields::describe(entry));
            TiledLayer layer;
            // The layer goes by its number until its name is read, so that a bad 'name' can still
            // be placed.
            std::string where = "layer #" + std::to_string(i + 1);
            if (!fields.readString(entry, "name", where, layer.name))
                return false;
            where = layerLabel(layer.name, i);
            if (!entry.contains("type"))
                return fields.fail(where + " has no 'type'");
            if (!fields.readString(entry, "type", where, layer.kind))
                return false;
            if (layer.kind == "tilelayer") {
                if (!tileData.readLayer(entry, where, layer))
                    return false;
            } else if (layer.kind == "objectgroup") {
                if (!readObjectLayer(entry, where, layer))
                    return false;
            } else if (layer.kind == "imagelayer") {
                notes.push_back("image " + where + " is passed over: the game draws only tile and object layers");
                continue;
            } else if (layer.kind == "group") {
                notes.push_back("group " + where + " is passed over with every layer in it: the game reads only "
                                "top-level layers");
                continue;
            } else {
                notes.push_back(where + " of unknown type " + TiledFields::inQuotes(layer.kind) + " is passed over");
                continue;
            }
            // Passed-over layers never get here, so an index in `layers` can differ from the place
            // in the file: after one image layer, the file's layer #2 becomes layers[0]. Messages
            // count by the file.
            layers.push_back(std::move(layer));
        }
        return true;
    }

    bool readObjectLayer(const json& entry, const std::string& where, TiledLayer& layer)
    {
        const json* objects = nullptr;
        if (!fields.findArray(entry, "objects", where, objects))
            return false;
        // A layer without an 'objects' list is kept as an empty object layer.
        if (!objects)
            return true;
        // Sized up front so that each object is read straight into its place. One object that
        // cannot be read fails the whole map.
        layer.objects.resize(objects->size());
        for (std::size_t i = 0; i < objects->size(); ++i) {
            if (!readObject((*objects)[i], where, i, layer.objects[i]))
                return false;
        }
        return true;
    }

    bool readObject(const json& entry, const std::string& layerWhere, std::size_t index, TiledObject& object)
    {
        std::string where = "object #" + std::to_string(index + 1) + " in " + layerWhere;
        if (!entry.is_object())
            return fields.fail(where + " must be an object, not " + TiledFields::describe(entry));
        // The name and template are read ahead of the other fields: the name labels any message
        // that follows, and the template decides where the other fields come from.
        if (!fields.readString(entry, "name", where, object.name)
            || !fields.readString(entry, "template", where, object.templateFile))
            return false;
        if (!object.name.empty())
            where = "object " + TiledFields::inQuotes(object.name) + " in " + layerWhere;
        // A template that cannot be used also gives nullptr, after find has seen to the line in
        // `problems`. The object is then read from the map's entry alone, though its templateFile
        // stays set.
        const TiledTemplates::Template* const objectTemplate
            = object.templateFile.empty() ? nullptr : templates.find(object.templateFile, where);
        if (!objectTemplate)
            return readObjectFields(entry, layerWhere, where, object)
                && fields.readProperties(entry, where, mapFolder, object.properties);
        // fieldsOf leaves the properties out, so they are merged in a second step, which needs the
        // template's folder for its "file" properties. The fields must be read first because that
        // updates `where` with a name the template may supply.
        return readObjectFields(TiledTemplates::fieldsOf(*objectTemplate, entry), layerWhere, where, object)
            && templates.readProperties(fields, *objectTemplate, entry, where, object.templateFile, object.properties);
    }

    bool readObjectFields(const json& entry, const std::string& layerWhere, std::string& where, TiledObject& object)
    {
        // Read again because `entry` may now be the template's fields merged with the map's, and
        // an object unnamed in the map takes its template's name.
        if (!fields.readString(entry, "name", where, object.name))
            return false;
        if (!object.name.empty())
            where = "object " + TiledFields::inQuotes(object.name) + " in " + layerWhere;
        if (!fields.readInt(entry, "id", where, 0, kIntMax, Fraction::Refuse, object.id))
            return false;
        // "type" wins when both are there. A map's own "class" still beats a template's "type",
        // because fieldsOf drops both of the template's keys when the map writes either.
        const char* const typeKey = entry.contains("type") ? "type" : "class";
        // Negative values are let in, as an object may lie left of or above the map's origin. A
        // position of 12.75 becomes 12.
        return fields.readString(entry, typeKey, where, object.type)
            && fields.readInt(entry, "x", where, kIntMin, kIntMax, Fraction::Drop, object.x)
            && fields.readInt(entry, "y", where, kIntMin, kIntMax, Fraction::Drop, object.y)
            && fields.readInt(entry, "width", where, kIntMin, kIntMax, Fraction::Drop, object.width)
            && fields.readInt(entry, "height", where, kIntMin, kIntMax, Fraction::Drop, object.height);
    }

    // fields, notes and problems must stay declared above templates and tileData, which hold
    // references to them: members are built in this order and destroyed in reverse.
    TiledFields fields;
    std::vector<std::string> notes;
    std::vector<std::string> problems;
    fs::path mapFolder;
    TiledTemplates templates;
    TiledTileData tileData;
};

/// Whether the first thing in the file, past a byte-order mark and blanks, is an XML tag.
bool looksLikeXml(const std::string& text)
{
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The cast matters: isspace is undefined for a negative char, which a byte above 0x7F can be.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    // Empty or blank text is not XML and goes on to the JSON parser, which reports it.
    return start < text.size() && text[start] == '<';
}

TiledMap failedMap(ParseStatus status, std::string message)
{
    TiledMap map;
    map.status = status;
    map.statusMessage = std::move(message);
    return map;
}

}

TiledMap TiledReader::parseText(const std::string& json, const std::filesystem::path& mapFolder)
{
    try {
        // Spelled out in full because the parameter `json` hides the alias of that name.
        nlohmann::json root;
        std::string problem;
        if (!parseTiledJson(json, root, problem))
            return failedMap(ParseStatus::ParseError, "the file " + problem);
        MapReading reading(mapFolder);
        TiledMap map;
        if (!reading.read(root, map))
            return failedMap(reading.getFields().getStatus(), reading.getFields().getError());
        return map;
    } catch (const std::bad_alloc&) {
        // This handler must come before the one for std::exception, the base class of bad_alloc,
        // which would otherwise catch it first.
        return failedMap(ParseStatus::ParseError, "the map is too large to read");
    } catch (const std::exception& exception) {
        return failedMap(ParseStatus::ParseError, std::string("the map could not be read: ") + exception.what());
    }
}

TiledMap TiledReader::parseFile(const std::filesystem::path& file)
{
    std::string text;
    std::string problem;
    try {
        // FileNotFound stands for any failure to get the file's bytes, a folder or an oversized
        // file included; the message tells them apart.
        if (!readTiledFile(file, text, problem))
            return failedMap(ParseStatus::FileNotFound,
                             "the map file " + TiledFields::quotedFile(file.string()) + " " + problem);
    } catch (const std::exception&) {
        return failedMap(ParseStatus::FileNotFound,
                         "the map file " + TiledFields::quotedFile(file.string()) + " cannot be read");
    }
    // Either sign is enough: a TMX map renamed to .json is caught by its first character, before
    // the JSON parser could complain of bad syntax.
    if (looksLikeXml(text) || tiledExtension(file) == ".tmx")
        return failedMap(ParseStatus::Unsupported, PrintedName::of(file.string()) + ": " + kTmxMessage);
    TiledMap map = parseText(text, file.parent_path());
    // parseText does not know the file's name, so it is put in front of the message here.
    if (map.status != ParseStatus::OK)
        map.statusMessage = PrintedName::of(file.string()) + ": " + map.statusMessage;
    return map;
}

TiledObjectTypes TiledReader::parseObjectTypesFile(const std::filesystem::path& file, std::string& problem)
{
    const std::string where = "object types file " + TiledFields::quotedFile(file.string());
    try {
        nlohmann::json root;
        if (!readTiledJsonFile(file, root, problem, kMaxObjectTypesBytes)) {
            problem = where + " " + problem;
            return {};
        }
        if (!root.is_array()) {
            problem = where + " is not a list of Tiled object types";
            return {};
        }
        TiledFields fields;
        TiledObjectTypes types;
        for (std::size_t i = 0; i < root.size(); ++i) {
            const nlohmann::json& entry = root[i];
            std::string name;
            const std::string typeWhere = where + ", type #" + std::to_string(i + 1);
            std::vector<TiledProperty> properties;
            // Tiled takes the file properties of an object types file from the folder that holds it.
            if (!entry.is_object() || !fields.readString(entry, "name", typeWhere, name)
                || !fields.readProperties(entry, typeWhere, file.parent_path(), properties)) {
                // An entry that is no object fails before any field is read, leaving `fields`
                // without an error, so the wording is supplied here. One bad entry discards all
                // the types read so far.
                problem = fields.getError().empty() ? typeWhere + " is not a Tiled object type" : fields.getError();
                return {};
            }
            // When two entries share a name, the later one replaces the earlier, properties and
            // all.
            types[name] = std::move(properties);
        }
        return types;
    } catch (const std::exception& exception) {
        problem = where + " cannot be read: " + exception.what();
    }
    return {};
}

}
