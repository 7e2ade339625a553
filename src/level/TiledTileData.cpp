/*
 * Checks a tile layer's size and fills in its tile ids. readLayer settles size, encoding and
 * compression first, then sends base64 text to decode and a JSON list to readList. One instance
 * must serve the whole map, because totalTiles adds up over its layers. A failure goes to the
 * shared TiledFields and comes back as false, which ends the read.
 */
#include "level/TiledTileData.hpp"

#include <nlohmann/json.hpp>

#include "level/Base64.hpp"

namespace loam {

using nlohmann::json;
using Fraction = TiledFields::Fraction;

TiledTileData::TiledTileData(TiledFields& fields, std::vector<std::string>& notes)
    : fields(fields)
    , notes(notes)
{
}

bool TiledTileData::count(long long tiles, const std::string& where)
{
    // Four layers of 1048576 tiles reach the limit of 4194304 exactly and pass; one tile more
    // fails.
    totalTiles += tiles;
    if (totalTiles > kMaxMapTiles)
        return fields.fail(where + ": the map's tile layers hold more than " + std::to_string(kMaxMapTiles)
                           + " tiles together");
    return true;
}

bool TiledTileData::readLayer(const json& entry, const std::string& where, TiledLayer& layer)
{
    if (entry.contains("chunks"))
        return fields.fail(where + " is stored in chunks, as an infinite map saves it; untick 'Infinite' "
                           "in the map's properties in Tiled and save again",
                           ParseStatus::Unsupported);
    if (!fields.readInt(entry, "width", where, 0, TiledFields::kIntMax, Fraction::Refuse, layer.width)
        || !fields.readInt(entry, "height", where, 0, TiledFields::kIntMax, Fraction::Refuse, layer.height))
        return false;
    const long long tileCount = static_cast<long long>(layer.width) * layer.height;
    if (tileCount > kMaxLayerTiles)
        return fields.fail(where + " is " + std::to_string(layer.width) + " x " + std::to_string(layer.height)
                           + " tiles; a layer may hold at most " + std::to_string(kMaxLayerTiles));
    // Counted from the declared size before any data is unpacked, so the limit holds ahead of the
    // memory it would take. A layer without data counts too.
    if (!count(tileCount, where))
        return false;

    std::string encoding = "csv";
    std::string compressionName;
    if (!fields.readString(entry, "encoding", where, encoding)
        || !fields.readString(entry, "compression", where, compressionName))
        return false;
    if (encoding != "csv" && encoding != "base64")
        return fields.fail(where + ": unknown 'encoding' " + TiledFields::inQuotes(encoding)
                           + " (Tiled writes csv or base64)");
    Compression compression = Compression::None;
    if (compressionName == "zlib")
        compression = Compression::Zlib;
    else if (compressionName == "gzip")
        compression = Compression::Gzip;
    else if (compressionName == "zstd")
        compression = Compression::Zstd;
    else if (!compressionName.empty())
        return fields.fail(where + ": unknown 'compression' " + TiledFields::inQuotes(compressionName));

    const auto data = entry.find("data");
    // A layer without data is accepted and its tiles stay as they were.
    if (data == entry.end() || data->is_null())
        return true;
    if (data->is_string()) {
        if (encoding != "base64")
            return fields.fail(where + ": 'data' is text but 'encoding' is not base64");
        return decode(data->get_ref<const std::string&>(), compression, where, tileCount, layer.tiles);
    }
    if (!data->is_array())
        return fields.fail(where + ": 'data' must be a list of tile ids or base64 text, not "
                           + TiledFields::describe(*data));
    if (compression != Compression::None)
        return fields.fail(where + ": 'data' is a list, so it cannot be " + compressionName + "-compressed");
    return readList(*data, where, tileCount, layer);
}

bool TiledTileData::decode(const std::string& text, Compression compression, const std::string& where,
                           long long tileCount, std::vector<std::uint32_t>& tiles)
{
    std::vector<std::uint8_t> packed;
    if (!decodeBase64(text, packed))
        return fields.fail(where + ": 'data' is not valid base64");
    std::vector<std::uint8_t> bytes;
    std::string problem;
    // Four bytes make one id, so the largest layer unpacks to 4194304 bytes. The loop below
    // indexes bytes without a check and relies on success here meaning that the full tileCount * 4
    // bytes are present.
    if (!inflateTileData(compression, packed, static_cast<std::size_t>(tileCount) * 4, bytes, problem)) {
        const bool missingDecoder = compression == Compression::Zstd && !zstdAvailable();
        return fields.fail(where + ": " + problem, missingDecoder ? ParseStatus::Unsupported : ParseStatus::ParseError);
    }
    tiles.resize(static_cast<std::size_t>(tileCount));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Ids are stored lowest byte first, and the shifts give the same result on any host: bytes
        // 1, 2, 0, 0 become 1 + 2 * 256 = 513. The casts come before the shifts because a plain
        // byte would be promoted to a signed int, where b[3] << 24 can reach the sign bit.
        const std::uint8_t* b = &bytes[i * 4];
        tiles[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8
            | static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

bool TiledTileData::readList(const json& data, const std::string& where, long long tileCount, TiledLayer& layer)
{
    const long long size = static_cast<long long>(data.size());
    if (size > tileCount) {
        // readLayer has already counted width x height, so only the surplus is added: a 4 x 2
        // layer with 10 ids adds 2 to the 8 counted before. This comes ahead of the reserve, so an
        // oversized list is refused before its ids are copied.
        if (!count(size - tileCount, where))
            return false;
        notes.push_back(where + " has " + std::to_string(size) + " tile ids, more than its "
                        + std::to_string(layer.width) + " x " + std::to_string(layer.height)
                        + "; the rest are not used");
    }
    layer.tiles.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const json& id = data[i];
        // The type is tested before the value is fetched, which also refuses 3.0, held as a
        // floating-point number. The range is compared in 64 bits, so a huge id is refused and not
        // wrapped into a small one by the cast below. The index in the message counts from 0,
        // unlike layer and object numbers.
        if (!id.is_number_unsigned() || id.get<std::uint64_t>() > static_cast<std::uint64_t>(TiledFields::kIdMax)) {
            // nlohmann keeps every non-negative whole number as unsigned, so a negative id is refused here too.
            return fields.fail(where + ": 'data' entry " + std::to_string(i) + " must be a tile id from 0 to "
                               + std::to_string(TiledFields::kIdMax) + ", not " + TiledFields::describe(id));
        }
        layer.tiles.push_back(static_cast<std::uint32_t>(id.get<std::uint64_t>()));
    }
    return true;
}

}
