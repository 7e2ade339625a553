/*
 * Checks how the tile layers of a Tiled map are read from JSON: plain id lists, base64, and base64
 * over zlib, gzip or zstd data. A test builds a layer entry, passes it through readLayer or
 * readLayers, and looks at the tiles, error and notes in the LayerRead that comes back. Size rules
 * are tested for one layer and for the sum of a map's layers, which needs one reader to see them
 * in turn. The base64 decoder is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef PEAFLARE_HAVE_ZSTD
#include <zstd.h>
#endif

#include "level/Base64.hpp"
#include "level/Inflate.hpp"
#include "level/LevelFixtures.hpp"
#include "level/TiledTileData.hpp"

namespace loam {
namespace {

using test::json;

/// What one read of a tile layer left: the layer, the failure and the notes.
struct LayerRead {
    bool read = false;
    TiledLayer layer;
    TiledFields fields;
    std::vector<std::string> notes;
};

/// Reads `entries` in turn with one reader, as a map's layers are read, up to the first failure.
LayerRead readLayers(const std::vector<json>& entries)
{
    LayerRead result;
    // One reader serves all entries because its count toward the map's tile limit has to carry
    // over from layer to layer.
    TiledTileData tileData(result.fields, result.notes);
    for (const json& entry : entries) {
        // Starts each entry from an empty layer, so the result shows only the tiles of the last
        // entry tried.
        result.layer = TiledLayer();
        const std::string where = "layer '" + entry.value("name", std::string()) + "'";
        result.read = tileData.readLayer(entry, where, result.layer);
        if (!result.read)
            break;
    }
    return result;
}

LayerRead readLayer(const json& entry)
{
    return readLayers({entry});
}

// Builds a layer entry with `packed` as its base64 data. The bytes must already be compressed as
// `compression` says. Nothing here compares their length with width times height, so a test can
// ask for a layer its data does not fit.
json base64Layer(int width, int height, const std::string& compression, const std::vector<std::uint8_t>& packed)
{
    json layer = test::tileLayer("Ground", width, height, {});
    layer["encoding"] = "base64";
    layer["compression"] = compression;
    layer["data"] = test::encodeBase64(packed);
    return layer;
}

struct Encoding {
    const char* name;
    const char* compression;
};

class TiledTileDataEncoding : public testing::TestWithParam<Encoding> {};

TEST_P(TiledTileDataEncoding, DecodesTheSameIdsAsPlainData)
{
    // Ten ids for a 5 x 2 layer. Some have one or more of the top four bits set and must come back
    // with them. 256 is stored as the bytes 0, 1, 0, 0, so a wrong byte order would show.
    const std::vector<std::uint32_t> ids = {0, 1, 0x80000002u, 0x40000003u, 0x20000104u, 0x1000FFFFu,
                                            0xE0000005u, 255, 256, 65536};
    const std::vector<std::uint8_t> bytes = test::littleEndian(ids);
    const std::string compression = GetParam().compression;
    std::vector<std::uint8_t> packed = bytes;
    if (compression == "zlib")
        packed = test::deflateBytes(bytes, false);
    else if (compression == "gzip")
        packed = test::deflateBytes(bytes, true);
#ifdef PEAFLARE_HAVE_ZSTD
    else if (compression == "zstd") {
        // Makes room for the worst case first. ZSTD_compress then returns the size it wrote, and
        // the second resize cuts off the unused tail.
        packed.resize(ZSTD_compressBound(bytes.size()));
        packed.resize(ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3));
    }
#endif
    json layer = base64Layer(5, 2, compression, packed);
    // Both uncompressed cases carry an empty compression string. Dropping the key here checks that
    // a missing field reads the same as an empty one.
    if (std::string(GetParam().name) == "base64-no-compression-field")
        layer.erase("compression");

    const LayerRead result = readLayer(layer);
    // Where zstd is not available the layer must be refused as Unsupported, with an error that
    // names zstd, and there are no ids to compare.
    if (compression == "zstd" && !zstdAvailable()) {
        EXPECT_FALSE(result.read);
        EXPECT_EQ(result.fields.getStatus(), ParseStatus::Unsupported);
        EXPECT_NE(result.fields.getError().find("zstd"), std::string::npos) << result.fields.getError();
        return;
    }
    ASSERT_TRUE(result.read) << result.fields.getError();
    EXPECT_EQ(result.layer.tiles, ids);
}

INSTANTIATE_TEST_SUITE_P(AllTiledWrites, TiledTileDataEncoding,
                         testing::Values(Encoding{"base64-empty-compression", ""},
                                         Encoding{"base64-no-compression-field", ""},
                                         Encoding{"zlib", "zlib"}, Encoding{"gzip", "gzip"},
                                         Encoding{"zstd", "zstd"}),
                         [](const testing::TestParamInfo<Encoding>& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept dashes in parameter names, so
                             // "base64-empty-compression" is listed as "base64_empty_compression".
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

struct BrokenData {
    const char* what;
    std::string compression;
    std::string data;
    const char* messagePart;
};

TEST(TiledTileData, RefusesDataOfTheWrongLengthOrCoding)
{
    const std::vector<std::uint8_t> fourIds = test::littleEndian({1, 2, 3, 4});
    std::vector<std::uint8_t> zlibCut = test::deflateBytes(fourIds, false);
    // Half of a valid stream still encodes to valid base64, so the failure has to come from the
    // zlib step.
    zlibCut.resize(zlibCut.size() / 2);
    // A 2 x 2 layer needs 4 ids of 4 bytes, which is 16 bytes. Three ids give 12, five give 20 and
    // the odd case 15. For compressed data the inflated size counts: too little is reported like
    // plain base64, too much as "more than".
    const std::vector<BrokenData> cases = {
        {"three ids for four cells", "", test::encodeBase64(test::littleEndian({1, 2, 3})), "needs 16"},
        {"five ids for four cells", "", test::encodeBase64(test::littleEndian({1, 2, 3, 4, 5})), "needs 16"},
        {"an odd byte", "", test::encodeBase64({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0}), "needs 16"},
        {"not base64", "", "AAAA*AAA", "base64"},
        {"longer after inflating", "zlib", test::encodeBase64(test::deflateBytes(test::littleEndian({1, 2, 3, 4, 5}), false)), "more than"},
        {"shorter after inflating", "gzip", test::encodeBase64(test::deflateBytes(test::littleEndian({1, 2, 3}), true)), "needs 16"},
        {"cut short", "zlib", test::encodeBase64(zlibCut), "zlib"},
        {"gzip that is zlib", "gzip", test::encodeBase64(test::deflateBytes(fourIds, false)), "gzip"},
        {"unknown compression", "lzma", test::encodeBase64(fourIds), "lzma"},
    };
    for (const BrokenData& broken : cases) {
        json layer = test::tileLayer("Ground", 2, 2, {});
        layer["encoding"] = "base64";
        layer["compression"] = broken.compression;
        layer["data"] = broken.data;
        SCOPED_TRACE(broken.what);
        const LayerRead result = readLayer(layer);
        EXPECT_FALSE(result.read);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the error begins with the layer's name.
        EXPECT_EQ(result.fields.getError().rfind("layer 'Ground': ", 0), 0u) << result.fields.getError();
        EXPECT_NE(result.fields.getError().find(broken.messagePart), std::string::npos) << result.fields.getError();
    }
}

TEST(TiledTileData, KeepsShortListDataForTheLoaderToReport)
{
    // The layer has 3600 cells and the list 3 ids. Unlike base64 data of the wrong length, a short
    // plain list is read without an error or a note.
    const LayerRead result = readLayer(test::tileLayer("Ground", 60, 60, {1, 1, 1}));
    ASSERT_TRUE(result.read) << result.fields.getError();
    EXPECT_EQ(result.layer.tiles.size(), 3u);
    EXPECT_TRUE(result.notes.empty());
}

TEST(TiledTileData, NotesIdsBeyondTheLayerSize)
{
    // Two cells but four ids: all four stay in the layer, and only the note tells that two of them
    // go unused.
    const LayerRead result = readLayer(test::tileLayer("Ground", 2, 1, {1, 2, 3, 4}));
    ASSERT_TRUE(result.read) << result.fields.getError();
    EXPECT_EQ(result.layer.tiles, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0], "layer 'Ground' has 4 tile ids, more than its 2 x 1; the rest are not used");
}

TEST(TiledTileData, RefusesALayerTooLargeForALevelBeforeInflatingIt)
{
    // The size comes to 10,000,000,000 tiles, more than a 32-bit count can hold, while the data
    // inflates to just 4096 bytes. The error must name the size, not the length of the data.
    const LayerRead result
        = readLayer(base64Layer(100000, 100000, "zlib", test::deflateBytes(std::vector<std::uint8_t>(4096, 0), false)));
    EXPECT_FALSE(result.read);
    EXPECT_NE(result.fields.getError().find("100000 x 100000"), std::string::npos) << result.fields.getError();
    EXPECT_TRUE(result.layer.tiles.empty());
}

// Makes a layer without a "data" key, which counts by its size alone and spares the test lists of
// a million ids.
json emptyLayer(const std::string& name, int width, int height)
{
    json layer = test::tileLayer(name, width, height, {});
    layer.erase("data");
    return layer;
}

// The layers' sizes count, and so do the ids of a list that runs past its layer's size.
TEST(TiledTileData, CountsEveryLayersTilesAgainstOneLimitForTheMap)
{
    // Three full layers and two short ones: one tile short of the limit.
    std::vector<json> nearlyFull = {emptyLayer("A", 1024, 1024), emptyLayer("B", 1024, 1024),
                                    emptyLayer("C", 1024, 1024), emptyLayer("D", 1024, 1023),
                                    emptyLayer("E", 1023, 1)};
    // The sum is 4,194,303. If the limit changes, the test stops here instead of trying the cases
    // below away from the edge.
    ASSERT_EQ(3LL * 1024 * 1024 + 1024 * 1023 + 1023, TiledTileData::kMaxMapTiles - 1);
    struct Case {
        const char* what;
        json last;
        bool read;
    };
    // One tile is left. A single tile reaches 4,194,304, which is still allowed. The 2 x 1 layer
    // would make 4,194,305 by its size, and the two ids in a 1 x 1 layer make the same by their
    // number.
    const std::vector<Case> cases = {
        {"a last tile that reaches the limit", test::tileLayer("F", 1, 1, {1}), true},
        {"a last layer larger than what is left", emptyLayer("F", 2, 1), false},
        {"a last list longer than its layer", test::tileLayer("F", 1, 1, {1, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<json> layers = nearlyFull;
        layers.push_back(c.last);
        const LayerRead result = readLayers(layers);
        EXPECT_EQ(result.read, c.read) << result.fields.getError();
        if (!c.read) {
            EXPECT_EQ(result.fields.getError(), "layer 'F': the map's tile layers hold more than "
                                                    + std::to_string(TiledTileData::kMaxMapTiles) + " tiles together");
        }
    }
}

TEST(Base64, DecodesWithAndWithoutPadding)
{
    // "TQ" carries 12 bits: one whole byte and four spare bits. The last case shows that line
    // breaks and spaces are skipped, even inside a group of four.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"TQ==", "M"}, {"TQ", "M"}, {"TWE=", "Ma"}, {"TWFu", "Man"}, {"TW\nFu IA==", "Man "},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(decodeBase64(text, out)) << text;
        EXPECT_EQ(std::string(out.begin(), out.end()), expected) << text;
    }
    // In turn: a single character, which holds only 6 bits; the same after a full group; text
    // after padding; a dash, which standard base64 does not use; and bytes outside ASCII.
    for (const std::string bad : {"T", "TWFuT", "TQ=x", "TW-u", "TW\xc3\xa4u"}) {
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(decodeBase64(bad, out)) << bad;
    }
}

}
}
