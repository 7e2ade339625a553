/*
 * Answers questions about a map that is already in memory: properties, layers and tilesets are
 * found by a linear scan whose first match wins, so file order decides between duplicates. The
 * pointers returned lead into the map's own vectors and hold only until those change.
 * applyObjectTypes alone alters the map, and objects show their types' defaults only after it has
 * run.
 */
#include "level/TiledMap.hpp"

#include <charconv>
#include <system_error>

namespace loam {

std::optional<double> numberIn(const TiledProperty& property)
{
    if (property.number)
        return property.number;
    if (property.type != "string" || property.text.empty())
        return std::nullopt;
    // from_chars, unlike strtod, reads "2.5" the same in every locale.
    double value = 0.0;
    const char* end = property.text.data() + property.text.size();
    const auto [stop, error] = std::from_chars(property.text.data(), end, value);
    // The number must fill the whole text: "12px" stops at the p and " 5" fails at the blank, so
    // both give none, as does a value too large for a double.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string TiledObject::getPropertyText(const std::string& propertyName) const
{
    const TiledProperty* property = getProperty(propertyName);
    return property ? property->text : std::string();
}

const TiledProperty* TiledObject::getProperty(const std::string& propertyName) const
{
    for (const TiledProperty& property : properties) {
        if (property.name == propertyName)
            return &property;
    }
    return nullptr;
}

std::string TiledMap::getPropertyText(const std::string& propertyName) const
{
    const TiledProperty* property = getProperty(propertyName);
    return property ? property->text : std::string();
}

const TiledProperty* TiledMap::getProperty(const std::string& propertyName) const
{
    for (const TiledProperty& property : properties) {
        if (property.name == propertyName)
            return &property;
    }
    return nullptr;
}

bool TiledTileset::covers(std::uint32_t gid) const
{
    // Widened so that a tileset reaching past 2^32 - 1 cannot wrap round to cover low ids.
    const std::uint64_t first = firstgid;
    // With firstgid 5 and tilecount 4 this holds for 5 to 8; a tilecount of 0 covers nothing.
    return gid >= first && static_cast<std::uint64_t>(gid) < first + tilecount;
}

void TiledMap::applyObjectTypes(const TiledObjectTypes& types)
{
    for (TiledLayer& layer : layers) {
        for (TiledObject& object : layer.objects) {
            const auto type = types.find(object.type);
            if (type == types.end())
                continue;
            for (const TiledProperty& property : type->second) {
                // A property the object has stays even when its text is empty. Properties just
                // added count too, so a second run adds nothing.
                if (!object.getProperty(property.name))
                    object.properties.push_back(property);
            }
        }
    }
}

const TiledLayer* TiledMap::getLayer(const std::string& layerName) const
{
    for (const TiledLayer& layer : layers) {
        if (layer.name == layerName)
            return &layer;
    }
    return nullptr;
}

const TiledTileset* TiledMap::findTileset(std::uint32_t rawGid) const
{
    // 0x80000005, tile 5 flipped horizontally, is looked up as 5. An id of 0 means an empty cell
    // and belongs to no tileset.
    const std::uint32_t gid = rawGid & ~kTileFlagMask;
    if (gid == 0)
        return nullptr;
    for (const TiledTileset& tileset : tilesets) {
        if (tileset.covers(gid))
            return &tileset;
    }
    return nullptr;
}

}
