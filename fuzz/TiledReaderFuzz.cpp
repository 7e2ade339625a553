// Bytes as a .tmj beside tilesets and object templates: the reader, then what the loader derives from the map
// without a GL context (the walk grid and the tile records).

#include "FuzzSupport.hpp"

#include "level/MapLoader.hpp"
#include "level/TiledReader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

namespace fs = std::filesystem;
using namespace loam;

// Builds the scratch folder that every input's map is resolved against, with sound, broken and
// wrong-format files under fixed names, so that a mutated map can reach the external tileset and
// template code just by naming one.
fs::path tilesetFolder()
{
    const fs::path folder = fuzz::makeScratchDir("peaflare-fuzz-tiled");
    const std::string external = R"({"type":"tileset","name":"outer","image":"outer.png","tilecount":16,)"
                                 R"("tilewidth":16,"tileheight":16,"columns":4,"imagewidth":64,"imageheight":64})";
    fuzz::writeFile(folder / "tiles.tsj", external);
    fuzz::writeFile(folder / "sets" / "tiles.json", external);
    // The object is never closed, its name is a number and its count is negative, so a map naming
    // this file takes the reader's path for a tileset it cannot use.
    fuzz::writeFile(folder / "broken.tsj", R"({"name": 7, "tilecount": -1)");
    fuzz::writeFile(folder / "tiles.tsx", "<tileset name=\"x\"/>");
    fuzz::writeFile(folder / "cow.tj",
                    R"({"type":"template","object":{"name":"Cow","type":"Cow","width":32,"height":32,"gid":2,)"
                    R"("properties":[{"name":"Texture","type":"string","value":"cow.png"},)"
                    R"({"name":"Sheet","type":"file","value":"../art/cow.png"}]},"tileset":{"firstgid":1,"source":"tiles.tsj"}})");
    // A template that names another one: from templates/, "../cow.tj" leads back to cow.tj in the
    // folder above, so a map using it exercises nesting and paths relative to the naming file.
    fuzz::writeFile(folder / "templates" / "patch.tj",
                    R"({"type":"template","object":{"class":"Patch","width":96,"height":64,"template":"../cow.tj"}})");
    fuzz::writeFile(folder / "broken.tj", R"({"type":"template","object":{"name":)");
    fuzz::writeFile(folder / "thing.tx", "<template><object name=\"x\"/></template>");
    return folder;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made on the first input and reused by every later one in the process.
    static const fs::path folder = tilesetFolder();
    const TiledMap map = TiledReader::parseText(fuzz::asText(data, size), folder);
    if (map.status != ParseStatus::OK) {
        PEAFLARE_FUZZ_CHECK(map.layers.empty() && map.tilesets.empty() && map.notes.empty() && map.problems.empty());
        PEAFLARE_FUZZ_CHECK(!map.statusMessage.empty());
    }

    for (const TiledLayer& layer : map.layers) {
        // Asks only for some layer of that name, not this very one, since names in the input may
        // repeat.
        PEAFLARE_FUZZ_CHECK(map.getLayer(layer.name) != nullptr);
        for (const std::uint32_t gid : layer.tiles) {
            // A gid may belong to no tileset, which passes. The lookup takes it with its flag bits
            // still set, while covers() gets it with them masked off.
            if (const TiledTileset* tileset = map.findTileset(gid))
                PEAFLARE_FUZZ_CHECK(tileset->covers(gid & ~kTileFlagMask));
        }
    }

    const MapLoader::WalkGridResult walk = MapLoader::buildWalkGrid(map);
    const bool parsed = map.status == ParseStatus::OK;
    // The grid side to expect: 0 after a failed parse, otherwise the map's own figure held within
    // range, so a height of -5 must give no rows.
    const auto side = [&](int tiles) { return parsed ? std::clamp(tiles, 0, MapLoader::kLargestMapSide) : 0; };
    PEAFLARE_FUZZ_CHECK(walk.grid.size() == static_cast<std::size_t>(side(map.height)));
    for (const auto& row : walk.grid) {
        PEAFLARE_FUZZ_CHECK(row.size() == static_cast<std::size_t>(side(map.width)));
        for (const int cell : row)
            PEAFLARE_FUZZ_CHECK(cell == 0 || cell == 1);
    }

    const std::vector<TileLayerData> records = MapLoader::buildTileLayers(map);
    PEAFLARE_FUZZ_CHECK(records.size() == map.layers.size());
    return 0;
}
