#include "level/TiledReader.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "level/Base64.hpp"
#include "level/Inflate.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"

namespace loam {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr long long kIntMax = INT_MAX;
constexpr long long kIntMin = INT_MIN;
constexpr long long kIdMax = UINT32_MAX;
constexpr long long kGidMax = 0x0FFFFFFF;
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
constexpr std::uintmax_t kMaxTemplateBytes = 1024u * 1024u;
constexpr std::size_t kMaxTemplates = 1024;
constexpr std::uintmax_t kMaxTemplateBytesTogether = 16u * 1024u * 1024u;
const char* const kTmxMessage = "a TMX (XML) map: export it from Tiled as JSON (.tmj)";

struct ObjectTemplate {
    json object;
    /// Where the template's own "file" properties are relative to.
    fs::path folder;
};

struct ReadContext {
    fs::path mapFolder;
    std::string error;
    ParseStatus failure = ParseStatus::ParseError;
    long long totalTiles = 0;
    std::vector<std::string> notes;
    std::vector<std::string> problems;
    /// By normalised path; null for a template that could not be used.
    std::map<std::string, std::unique_ptr<ObjectTemplate>> templates;
    std::uintmax_t templateBytes = 0;

    bool fail(std::string message, ParseStatus status = ParseStatus::ParseError)
    {
        error = std::move(message);
        failure = status;
        return false;
    }
};

enum class Fraction { Refuse, Drop };

std::string inQuotes(const std::string& text)
{
    constexpr std::size_t kLongest = 120;
    if (text.size() <= kLongest)
        return "'" + text + "'";
    return "'" + text.substr(0, kLongest) + "...'";
}

std::string quotedFile(const std::string& name)
{
    return inQuotes(PrintedName::of(name));
}

std::string describe(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case json::value_t::string:
        return "the text " + inQuotes(value.get_ref<const std::string&>());
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return value.dump();
    default:
        return "a value of another kind";
    }
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Reads `key` of `object` as a number in [low, high]; a missing key leaves `out` as it is.
bool readNumber(ReadContext& context, const json& object, const char* key, const std::string& where,
                long long low, long long high, Fraction fraction, long long& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    const json& value = *found;
    const std::string range = " from " + std::to_string(low) + " to " + std::to_string(high);
    const std::string wanted = fraction == Fraction::Drop ? "a number" : "a whole number";
    const auto outOfRange = [&]() {
        return context.fail(where + ": '" + key + "' must be " + wanted + range + ", not " + describe(value));
    };
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (high < 0 || number > static_cast<std::uint64_t>(high) || static_cast<long long>(number) < low)
            return outOfRange();
        out = static_cast<long long>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < low || number > high)
            return outOfRange();
        out = number;
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number))
            return outOfRange();
        const double whole = std::trunc(number);
        if (fraction == Fraction::Refuse && whole != number)
            return outOfRange();
        if (whole < static_cast<double>(low) || whole > static_cast<double>(high))
            return outOfRange();
        out = static_cast<long long>(whole);
        return true;
    }
    return outOfRange();
}

bool readInt(ReadContext& context, const json& object, const char* key, const std::string& where,
             long long low, long long high, Fraction fraction, int& out)
{
    long long number = out;
    if (!readNumber(context, object, key, where, low, high, fraction, number))
        return false;
    out = static_cast<int>(number);
    return true;
}

bool readUnsigned(ReadContext& context, const json& object, const char* key, const std::string& where,
                  long long low, long long high, std::uint32_t& out)
{
    long long number = out;
    if (!readNumber(context, object, key, where, low, high, Fraction::Refuse, number))
        return false;
    out = static_cast<std::uint32_t>(number);
    return true;
}

bool readString(ReadContext& context, const json& object, const char* key, const std::string& where,
                std::string& out)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_string())
        return context.fail(where + ": '" + key + "' must be text, not " + describe(*found));
    out = found->get<std::string>();
    return true;
}

bool readBool(ReadContext& context, const json& object, const char* key, const std::string& where,
              bool& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->is_boolean())
        return context.fail(where + ": '" + key + "' must be true or false, not " + describe(*found));
    out = found->get<bool>();
    return true;
}

/// The array under `key`, or nullptr if it is missing; a value that is not an array fails.
bool findArray(ReadContext& context, const json& object, const char* key, const std::string& where,
               const json*& out)
{
    out = nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_array())
        return context.fail(where + ": '" + key + "' must be a list, not " + describe(*found));
    out = &*found;
    return true;
}

std::string layerLabel(const std::string& name, std::size_t index)
{
    if (!name.empty())
        return "layer " + inQuotes(name);
    return "layer #" + std::to_string(index + 1) + " (unnamed)";
}

bool readFileText(const fs::path& name, std::string& text, std::string& problem,
                  std::uintmax_t maxBytes = kMaxFileBytes)
{
    const fs::path file = GameFolder::resolve(name.string());
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        problem = fs::exists(file, error) ? "is not a regular file" : "does not exist";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        problem = "cannot be read";
        return false;
    }
    if (size > maxBytes) {
        problem = "is " + std::to_string(size) + " bytes, more than a level's file can be";
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem = "cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    if (stream.bad()) {
        problem = "cannot be read";
        return false;
    }
    text = buffer.str();
    return true;
}

std::string jsonErrorText(const json::exception& exception)
{
    std::string text = exception.what();
    // nlohmann starts each message with its own tag, "[json.exception.parse_error.101] ".
    const std::size_t tagEnd = text.find("] ");
    if (!text.empty() && text.front() == '[' && tagEnd != std::string::npos)
        text.erase(0, tagEnd + 2);
    return text;
}

/// `fileFolder` is the folder of the file the properties are written in: "file" values are relative to it.
bool readProperties(ReadContext& context, const json& owner, const std::string& where, const fs::path& fileFolder,
                    std::vector<TiledProperty>& out)
{
    const json* list = nullptr;
    if (!findArray(context, owner, "properties", where, list))
        return false;
    if (!list)
        return true;
    out.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string entryWhere = where + ", property #" + std::to_string(i + 1);
        if (!entry.is_object())
            return context.fail(entryWhere + " must be an object, not " + describe(entry));
        TiledProperty property;
        property.type = "string";
        if (!readString(context, entry, "name", entryWhere, property.name)
            || !readString(context, entry, "type", entryWhere, property.type))
            return false;
        const std::string propertyWhere = where + ", property " + inQuotes(property.name);
        const auto value = entry.find("value");
        const bool text = property.type == "string" || property.type == "file";
        if (text && value != entry.end()) {
            if (!value->is_string())
                return context.fail(propertyWhere + ": 'value' must be text for a " + property.type
                                    + " property, not " + describe(*value));
            property.written = value->get<std::string>();
            property.text
                = property.type == "file" ? GameFolder::resolve(fileFolder, property.written) : property.written;
        }
        out.push_back(std::move(property));
    }
    return true;
}

/// The object's own properties replace the template's of the same name; the rest follow them.
void overrideProperties(std::vector<TiledProperty>& fromTemplate, std::vector<TiledProperty> own)
{
    for (TiledProperty& property : own) {
        const auto same = std::find_if(fromTemplate.begin(), fromTemplate.end(),
                                       [&](const TiledProperty& other) { return other.name == property.name; });
        if (same != fromTemplate.end())
            *same = std::move(property);
        else
            fromTemplate.push_back(std::move(property));
    }
}

/// The object template `written` (relative to the map), read once per map. Null, with a line in
/// the map's problems, when it cannot be used.
const ObjectTemplate* findTemplate(ReadContext& context, const std::string& written, const std::string& where)
{
    const fs::path file = GameFolder::resolve(context.mapFolder, written);
    const std::string key = file.generic_string();
    const auto cached = context.templates.find(key);
    if (cached != context.templates.end())
        return cached->second.get();
    const std::string templateWhere = where + ": its template " + quotedFile(written);
    if (context.templates.size() >= kMaxTemplates) {
        context.problems.push_back(templateWhere + " is not read: a level may use at most "
                                   + std::to_string(kMaxTemplates) + " template files");
        return nullptr;
    }
    std::unique_ptr<ObjectTemplate>& slot = context.templates[key];
    const std::string extension = lowerCase(file.extension().string());
    if (extension == ".tx") {
        context.problems.push_back(templateWhere + " is an XML template, which the game cannot read; open it in "
                                   "Tiled and save it as a JSON template (.tj), then make the object from that");
        return nullptr;
    }
    std::string text;
    std::string problem;
    if (!readFileText(file, text, problem, kMaxTemplateBytes)) {
        context.problems.push_back(templateWhere + " (" + quotedFile(file.string()) + ") " + problem);
        return nullptr;
    }
    context.templateBytes += text.size();
    if (context.templateBytes > kMaxTemplateBytesTogether) {
        context.problems.push_back(templateWhere + " is not read: a level's templates may hold at most "
                                   + std::to_string(kMaxTemplateBytesTogether) + " bytes together");
        return nullptr;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& exception) {
        context.problems.push_back(templateWhere + " is not valid JSON: " + jsonErrorText(exception));
        return nullptr;
    }
    const auto object = root.is_object() ? root.find("object") : root.end();
    if (!root.is_object() || object == root.end() || !object->is_object()) {
        context.problems.push_back(templateWhere + " is not a Tiled object template: it has no 'object'");
        return nullptr;
    }
    slot = std::make_unique<ObjectTemplate>();
    slot->object = std::move(*object);
    // Tiled never nests templates: one that names another is read as it stands.
    slot->object.erase("template");
    slot->object.erase("id");
    slot->folder = file.parent_path();
    return slot.get();
}

bool readObjectFields(ReadContext& context, const json& entry, const std::string& layerWhere, std::string& where,
                      TiledObject& object)
{
    if (!readString(context, entry, "name", where, object.name))
        return false;
    if (!object.name.empty())
        where = "object " + inQuotes(object.name) + " in " + layerWhere;
    if (!readInt(context, entry, "id", where, 0, kIntMax, Fraction::Refuse, object.id))
        return false;
    const char* const typeKey = entry.contains("type") ? "type" : "class";
    return readString(context, entry, typeKey, where, object.type)
        && readInt(context, entry, "x", where, kIntMin, kIntMax, Fraction::Drop, object.x)
        && readInt(context, entry, "y", where, kIntMin, kIntMax, Fraction::Drop, object.y)
        && readInt(context, entry, "width", where, kIntMin, kIntMax, Fraction::Drop, object.width)
        && readInt(context, entry, "height", where, kIntMin, kIntMax, Fraction::Drop, object.height);
}

bool readObject(ReadContext& context, const json& entry, const std::string& layerWhere,
                std::size_t index, TiledObject& object)
{
    std::string where = "object #" + std::to_string(index + 1) + " in " + layerWhere;
    if (!entry.is_object())
        return context.fail(where + " must be an object, not " + describe(entry));
    if (!readString(context, entry, "name", where, object.name)
        || !readString(context, entry, "template", where, object.templateFile))
        return false;
    if (!object.name.empty())
        where = "object " + inQuotes(object.name) + " in " + layerWhere;
    const ObjectTemplate* const objectTemplate
        = object.templateFile.empty() ? nullptr : findTemplate(context, object.templateFile, where);
    if (!objectTemplate)
        return readObjectFields(context, entry, layerWhere, where, object)
            && readProperties(context, entry, where, context.mapFolder, object.properties);

    // The map writes of an instance only what differs from its template.
    json merged = objectTemplate->object;
    merged.erase("properties");
    if (entry.contains("type") || entry.contains("class")) {
        merged.erase("type");
        merged.erase("class");
    }
    // Tiled takes an instance's size as one field: a width without a height leaves the template's size.
    const bool ownSize = entry.contains("width") && entry.contains("height");
    for (const auto& [key, value] : entry.items()) {
        const bool sizeField = key == "width" || key == "height";
        if (key != "properties" && key != "template" && (ownSize || !sizeField))
            merged[key] = value;
    }
    std::vector<TiledProperty> own;
    if (!readObjectFields(context, merged, layerWhere, where, object)
        || !readProperties(context, objectTemplate->object, where + ", template " + quotedFile(object.templateFile),
                           objectTemplate->folder, object.properties)
        || !readProperties(context, entry, where, context.mapFolder, own))
        return false;
    overrideProperties(object.properties, std::move(own));
    return true;
}

bool decodeTileData(ReadContext& context, const std::string& text, Compression compression,
                    const std::string& where, long long tileCount, std::vector<std::uint32_t>& tiles)
{
    std::vector<std::uint8_t> packed;
    if (!decodeBase64(text, packed))
        return context.fail(where + ": 'data' is not valid base64");
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!inflateTileData(compression, packed, static_cast<std::size_t>(tileCount) * 4, bytes, problem)) {
        const bool missingDecoder = compression == Compression::Zstd && !zstdAvailable();
        return context.fail(where + ": " + problem,
                            missingDecoder ? ParseStatus::Unsupported : ParseStatus::ParseError);
    }
    tiles.resize(static_cast<std::size_t>(tileCount));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const std::uint8_t* b = &bytes[i * 4];
        tiles[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8
            | static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

bool readTileLayer(ReadContext& context, const json& entry, const std::string& where, TiledLayer& layer)
{
    if (entry.contains("chunks"))
        return context.fail(where + " is stored in chunks, as an infinite map saves it; untick 'Infinite' "
                            "in the map's properties in Tiled and save again",
                            ParseStatus::Unsupported);
    if (!readInt(context, entry, "width", where, 0, kIntMax, Fraction::Refuse, layer.width)
        || !readInt(context, entry, "height", where, 0, kIntMax, Fraction::Refuse, layer.height))
        return false;
    const long long tileCount = static_cast<long long>(layer.width) * layer.height;
    if (tileCount > TiledReader::kMaxLayerTiles)
        return context.fail(where + " is " + std::to_string(layer.width) + " x " + std::to_string(layer.height)
                            + " tiles; a layer may hold at most " + std::to_string(TiledReader::kMaxLayerTiles));
    context.totalTiles += tileCount;
    if (context.totalTiles > TiledReader::kMaxMapTiles)
        return context.fail(where + ": the map's tile layers hold more than "
                            + std::to_string(TiledReader::kMaxMapTiles) + " tiles together");

    std::string encoding = "csv";
    std::string compressionName;
    if (!readString(context, entry, "encoding", where, encoding)
        || !readString(context, entry, "compression", where, compressionName))
        return false;
    if (encoding != "csv" && encoding != "base64")
        return context.fail(where + ": unknown 'encoding' " + inQuotes(encoding) + " (Tiled writes csv or base64)");
    Compression compression = Compression::None;
    if (compressionName == "zlib")
        compression = Compression::Zlib;
    else if (compressionName == "gzip")
        compression = Compression::Gzip;
    else if (compressionName == "zstd")
        compression = Compression::Zstd;
    else if (!compressionName.empty())
        return context.fail(where + ": unknown 'compression' " + inQuotes(compressionName));

    const auto data = entry.find("data");
    if (data == entry.end() || data->is_null())
        return true;
    if (data->is_string()) {
        if (encoding != "base64")
            return context.fail(where + ": 'data' is text but 'encoding' is not base64");
        return decodeTileData(context, data->get_ref<const std::string&>(), compression, where, tileCount,
                              layer.tiles);
    }
    if (!data->is_array())
        return context.fail(where + ": 'data' must be a list of tile ids or base64 text, not " + describe(*data));
    if (compression != Compression::None)
        return context.fail(where + ": 'data' is a list, so it cannot be " + compressionName + "-compressed");

    if (static_cast<long long>(data->size()) > tileCount) {
        context.totalTiles += static_cast<long long>(data->size()) - tileCount;
        if (context.totalTiles > TiledReader::kMaxMapTiles)
            return context.fail(where + ": the map's tile layers hold more than "
                                + std::to_string(TiledReader::kMaxMapTiles) + " tiles together");
        context.notes.push_back(where + " has " + std::to_string(data->size()) + " tile ids, more than its "
                                + std::to_string(layer.width) + " x " + std::to_string(layer.height)
                                + "; the rest are not used");
    }
    layer.tiles.reserve(data->size());
    for (std::size_t i = 0; i < data->size(); ++i) {
        const json& id = (*data)[i];
        if (!id.is_number_unsigned() || id.get<std::uint64_t>() > static_cast<std::uint64_t>(kIdMax)) {
            // nlohmann keeps every non-negative whole number as unsigned, so a negative id is refused here too.
            return context.fail(where + ": 'data' entry " + std::to_string(i) + " must be a tile id from 0 to "
                                + std::to_string(kIdMax) + ", not " + describe(id));
        }
        layer.tiles.push_back(static_cast<std::uint32_t>(id.get<std::uint64_t>()));
    }
    return true;
}

bool readObjectLayer(ReadContext& context, const json& entry, const std::string& where, TiledLayer& layer)
{
    const json* objects = nullptr;
    if (!findArray(context, entry, "objects", where, objects))
        return false;
    if (!objects)
        return true;
    layer.objects.resize(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) {
        if (!readObject(context, (*objects)[i], where, i, layer.objects[i]))
            return false;
    }
    return true;
}

bool readLayers(ReadContext& context, const json& root, std::vector<TiledLayer>& layers)
{
    const auto found = root.find("layers");
    if (found == root.end())
        return context.fail("the file has no 'layers', so it is not a Tiled map");
    if (!found->is_array())
        return context.fail("map: 'layers' must be a list, not " + describe(*found));
    for (std::size_t i = 0; i < found->size(); ++i) {
        const json& entry = (*found)[i];
        if (!entry.is_object())
            return context.fail("layer #" + std::to_string(i + 1) + " must be an object, not " + describe(entry));
        TiledLayer layer;
        std::string where = "layer #" + std::to_string(i + 1);
        if (!readString(context, entry, "name", where, layer.name))
            return false;
        where = layerLabel(layer.name, i);
        if (!entry.contains("type"))
            return context.fail(where + " has no 'type'");
        if (!readString(context, entry, "type", where, layer.kind))
            return false;
        if (layer.kind == "tilelayer") {
            if (!readTileLayer(context, entry, where, layer))
                return false;
        } else if (layer.kind == "objectgroup") {
            if (!readObjectLayer(context, entry, where, layer))
                return false;
        } else if (layer.kind == "imagelayer") {
            context.notes.push_back("image " + where + " is passed over: the game draws only tile and object layers");
            continue;
        } else if (layer.kind == "group") {
            context.notes.push_back("group " + where + " is passed over with every layer in it: the game reads only "
                                    "top-level layers");
            continue;
        } else {
            context.notes.push_back(where + " of unknown type " + inQuotes(layer.kind) + " is passed over");
            continue;
        }
        layers.push_back(std::move(layer));
    }
    return true;
}

bool readTilesetFields(ReadContext& context, const json& entry, const std::string& where, TiledTileset& tileset)
{
    return readString(context, entry, "name", where, tileset.name)
        && readString(context, entry, "image", where, tileset.image)
        && readUnsigned(context, entry, "tilecount", where, 0, kIdMax, tileset.tilecount)
        && readInt(context, entry, "tilewidth", where, 0, kIntMax, Fraction::Refuse, tileset.tileWidth)
        && readInt(context, entry, "tileheight", where, 0, kIntMax, Fraction::Refuse, tileset.tileHeight)
        && readInt(context, entry, "columns", where, 0, kIntMax, Fraction::Refuse, tileset.columns)
        && readInt(context, entry, "margin", where, 0, kIntMax, Fraction::Refuse, tileset.margin)
        && readInt(context, entry, "spacing", where, 0, kIntMax, Fraction::Refuse, tileset.spacing)
        && readInt(context, entry, "imagewidth", where, 0, kIntMax, Fraction::Refuse, tileset.imageWidth)
        && readInt(context, entry, "imageheight", where, 0, kIntMax, Fraction::Refuse, tileset.imageHeight);
}

bool readExternalTileset(ReadContext& context, TiledTileset& tileset)
{
    const std::string where = "tileset file " + quotedFile(tileset.source);
    const std::string extension = lowerCase(fs::path(tileset.source).extension().string());
    if (extension == ".tsx")
        return context.fail(where + " is an XML tileset, which the game cannot read; in Tiled, embed it in the "
                            "map (the Embed Tileset button of the Tilesets view) or save it as a JSON tileset "
                            "(.tsj) and point the map at that",
                            ParseStatus::Unsupported);
    if (extension != ".tsj" && extension != ".json")
        return context.fail(where + " is not a JSON tileset (.tsj or .json); in Tiled, embed it in the map or "
                            "save it as a .tsj file",
                            ParseStatus::Unsupported);
    const fs::path file = GameFolder::resolve(context.mapFolder, tileset.source);
    std::string text;
    std::string problem;
    const std::string fileWhere = "tileset file " + quotedFile(file.string());
    if (!readFileText(file, text, problem))
        return context.fail(fileWhere + " " + problem);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& exception) {
        return context.fail(fileWhere + " is not valid JSON: " + jsonErrorText(exception));
    }
    if (!root.is_object())
        return context.fail(fileWhere + " is not a Tiled tileset");
    if (!readTilesetFields(context, root, fileWhere, tileset))
        return false;
    // Tiled saves an external tileset's image relative to the tileset file, the game joins it to the map's folder.
    tileset.image = GameFolder::resolve(fs::path(tileset.source).parent_path(), tileset.image);
    return true;
}

bool readTilesets(ReadContext& context, const json& root, std::vector<TiledTileset>& tilesets)
{
    const json* list = nullptr;
    if (!findArray(context, root, "tilesets", "map", list))
        return false;
    if (!list)
        return true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        std::string where = "tileset #" + std::to_string(i + 1);
        if (!entry.is_object())
            return context.fail(where + " must be an object, not " + describe(entry));
        TiledTileset tileset;
        if (!readString(context, entry, "name", where, tileset.name)
            || !readString(context, entry, "source", where, tileset.source))
            return false;
        if (!tileset.name.empty())
            where = "tileset " + inQuotes(tileset.name);
        else if (!tileset.source.empty())
            where = "tileset " + quotedFile(tileset.source);
        if (!entry.contains("firstgid"))
            return context.fail(where + " has no 'firstgid'");
        if (!readUnsigned(context, entry, "firstgid", where, 1, kGidMax, tileset.firstgid))
            return false;
        const bool read = tileset.source.empty() ? readTilesetFields(context, entry, where, tileset)
                                                 : readExternalTileset(context, tileset);
        if (!read)
            return false;
        if (tileset.image.empty())
            context.notes.push_back(where + " has no single image (an image collection); its tiles cannot be drawn");
        tilesets.push_back(std::move(tileset));
    }
    return true;
}

bool readMap(ReadContext& context, const json& root, TiledMap& map)
{
    if (!root.is_object())
        return context.fail("the file is not a Tiled map: it holds " + describe(root) + ", not a JSON object");
    std::string type;
    if (!readString(context, root, "type", "map", type))
        return false;
    if (!type.empty() && type != "map")
        return context.fail("the file is a Tiled " + inQuotes(type) + ", not a map");
    bool infinite = false;
    if (!readBool(context, root, "infinite", "map", infinite))
        return false;
    if (infinite)
        return context.fail("the map is infinite, which the game cannot read; untick 'Infinite' in the map's "
                            "properties in Tiled and save again",
                            ParseStatus::Unsupported);
    if (!readInt(context, root, "width", "map", 0, kIntMax, Fraction::Refuse, map.width)
        || !readInt(context, root, "height", "map", 0, kIntMax, Fraction::Refuse, map.height)
        || !readInt(context, root, "tilewidth", "map", 0, kIntMax, Fraction::Refuse, map.tileWidth)
        || !readInt(context, root, "tileheight", "map", 0, kIntMax, Fraction::Refuse, map.tileHeight))
        return false;
    if (static_cast<long long>(map.width) * map.height > TiledReader::kMaxLayerTiles)
        return context.fail("the map is " + std::to_string(map.width) + " x " + std::to_string(map.height)
                            + " tiles; a level may hold at most " + std::to_string(TiledReader::kMaxLayerTiles));
    if (!readString(context, root, "orientation", "map", map.orientation))
        return false;
    return readLayers(context, root, map.layers) && readTilesets(context, root, map.tilesets);
}

/// Whether the first thing in the file, past a byte-order mark and blanks, is an XML tag.
bool looksLikeXml(const std::string& text)
{
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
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
        const nlohmann::json root = nlohmann::json::parse(json);
        ReadContext context;
        context.mapFolder = mapFolder;
        TiledMap map;
        if (!readMap(context, root, map))
            return failedMap(context.failure, context.error);
        map.status = ParseStatus::OK;
        map.notes = std::move(context.notes);
        map.problems = std::move(context.problems);
        return map;
    } catch (const nlohmann::json::exception& exception) {
        return failedMap(ParseStatus::ParseError, "the file is not valid JSON: " + jsonErrorText(exception));
    } catch (const std::bad_alloc&) {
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
        if (!readFileText(file, text, problem))
            return failedMap(ParseStatus::FileNotFound, "the map file " + quotedFile(file.string()) + " " + problem);
    } catch (const std::exception&) {
        return failedMap(ParseStatus::FileNotFound, "the map file " + quotedFile(file.string()) + " cannot be read");
    }
    if (looksLikeXml(text) || lowerCase(file.extension().string()) == ".tmx")
        return failedMap(ParseStatus::Unsupported, PrintedName::of(file.string()) + ": " + kTmxMessage);
    TiledMap map = parseText(text, file.parent_path());
    if (map.status != ParseStatus::OK)
        map.statusMessage = PrintedName::of(file.string()) + ": " + map.statusMessage;
    return map;
}

TiledObjectTypes TiledReader::parseObjectTypesFile(const std::filesystem::path& file, std::string& problem)
{
    const std::string where = "object types file " + quotedFile(file.string());
    try {
        std::string text;
        if (!readFileText(file, text, problem, kMaxTemplateBytes)) {
            problem = where + " " + problem;
            return {};
        }
        const json root = json::parse(text);
        if (!root.is_array()) {
            problem = where + " is not a list of Tiled object types";
            return {};
        }
        ReadContext context;
        TiledObjectTypes types;
        for (std::size_t i = 0; i < root.size(); ++i) {
            const json& entry = root[i];
            std::string name;
            const std::string typeWhere = where + ", type #" + std::to_string(i + 1);
            std::vector<TiledProperty> properties;
            // Tiled takes the file properties of an object types file from the folder that holds it.
            if (!entry.is_object() || !readString(context, entry, "name", typeWhere, name)
                || !readProperties(context, entry, typeWhere, file.parent_path(), properties)) {
                problem = context.error.empty() ? typeWhere + " is not a Tiled object type" : context.error;
                return {};
            }
            types[name] = std::move(properties);
        }
        return types;
    } catch (const json::exception& exception) {
        problem = where + " is not valid JSON: " + jsonErrorText(exception);
    } catch (const std::exception& exception) {
        problem = where + " cannot be read: " + exception.what();
    }
    return {};
}

}
