#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace loam {

/// Tiled keeps these flags in the top bits of a tile id; the rest is the global id.
constexpr std::uint32_t kTileFlipHorizontal = 0x80000000u;
constexpr std::uint32_t kTileFlipVertical = 0x40000000u;
constexpr std::uint32_t kTileFlipDiagonal = 0x20000000u;
constexpr std::uint32_t kTileRotateHex120 = 0x10000000u;
constexpr std::uint32_t kTileFlagMask = 0xF0000000u;

struct TiledProperty {
    std::string name;
    std::string type;
    /// What the game reads: the value of a "string" property as written; for a "file" property
    /// the path Tiled wrote (relative to the file that holds it) joined to that file's folder,
    /// so it names the same file from where the game stands; "" for every other type.
    std::string text;
    /// The value as written in the file, for "string" and "file" properties.
    std::string written;
    /// The value of an "int" or "float" property; none for every other type, or where the file
    /// holds something else than a number.
    std::optional<double> number;
};

/// The number a property holds: an "int" or "float" property's, or a "string" property's that is
/// one number as written (designers type numbers into text fields too); none for anything else.
std::optional<double> numberIn(const TiledProperty& property);

/// Tiled's object types (classes from Tiled 1.9 on): for each type name, its properties with their
/// default values.
using TiledObjectTypes = std::map<std::string, std::vector<TiledProperty>>;

struct TiledObject {
    int id = 0;
    std::string name;
    /// "type", or "class" where the file has no "type".
    std::string type;
    /// Whole pixels; the fraction in the file is dropped.
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<TiledProperty> properties;
    /// The object template it was made from, as written in the map; "" for none.
    std::string templateFile;

    /// Text of the first property of that name, "" if there is none.
    std::string getPropertyText(const std::string& propertyName) const;
    /// First property of that name, or nullptr.
    const TiledProperty* getProperty(const std::string& propertyName) const;
};

struct TiledLayer {
    std::string name;
    /// "tilelayer" or "objectgroup".
    std::string kind;
    /// In tiles; 0 x 0 for an object layer.
    int width = 0, height = 0;
    /// Raw global ids, flip flags kept, row-major; may be shorter than width x height.
    std::vector<std::uint32_t> tiles;
    std::vector<TiledObject> objects;
};

struct TiledTileset {
    std::string name;
    /// Relative to the map's folder (an external tileset's image is rebased onto it).
    std::string image;
    std::uint32_t firstgid = 0;
    std::uint32_t tilecount = 0;
    /// The external file as written in the map, "" for an embedded tileset.
    std::string source;
    int tileWidth = 0, tileHeight = 0;
    int columns = 0, margin = 0, spacing = 0;
    int imageWidth = 0, imageHeight = 0;

    /// Whether a global id with its flags cleared falls in firstgid .. firstgid + tilecount - 1.
    bool covers(std::uint32_t gid) const;
};

enum class ParseStatus { OK, FileNotFound, ParseError, Unsupported };

struct TiledMap {
    ParseStatus status = ParseStatus::ParseError;
    std::string statusMessage;
    int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    /// Top-level tile and object layers in file order.
    std::vector<TiledLayer> layers;
    std::vector<TiledTileset> tilesets;
    /// What the reader passed over (image and group layers...), one line each.
    std::vector<std::string> notes;
    /// What the reader could not use although the level relies on it (an object template it
    /// cannot read), one line each; the map is read without it.
    std::vector<std::string> problems;
    /// As written in the file; "" when it names none.
    std::string orientation;
    /// The map's own properties, as its "title" and "description".
    std::vector<TiledProperty> properties;

    /// Text of the map's first property of that name, "" if there is none.
    std::string getPropertyText(const std::string& propertyName) const;
    /// The map's first property of that name, or nullptr.
    const TiledProperty* getProperty(const std::string& propertyName) const;

    /// Gives every object whose type is listed the listed properties it does not have, as
    /// Tiled shows them: Tiled saves only the values a designer changed.
    void applyObjectTypes(const TiledObjectTypes& types);

    /// First top-level layer of exactly that name, or nullptr.
    const TiledLayer* getLayer(const std::string& layerName) const;
    /// First tileset in map order that covers the id (flags cleared here), or nullptr.
    const TiledTileset* findTileset(std::uint32_t rawGid) const;
};

}
