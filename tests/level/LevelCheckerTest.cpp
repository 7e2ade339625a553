/*
 * Builds a small playable level as JSON, alters it, and checks what LevelChecker reports about it.
 * The fixture keeps the level in memory and its pictures in a temporary folder; check() writes the
 * map to disk and runs the checker on that file. Tests separate three outcomes: a level that
 * plays, one with problems, and a map that cannot be read, while notes leave a level playable.
 * Helpers reach layers and objects by index, so the order in which SetUp lists them matters to
 * nearly the whole suite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelChecker.hpp"
#include "level/LevelFixtures.hpp"
#include "level/LevelTuning.hpp"
#include "level/ObjectFactory.hpp"
#include "platform/GameFolder.hpp"

#include <sys/stat.h>

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

// Returns a property list with Texture as its sole entry, at index 0, where several tests later
// replace its value or type.
json texture(const std::string& path)
{
    return json::array({test::stringProperty("Texture", path)});
}

// Type is appended after Texture and so sits at index 1; the tests that remove or duplicate a
// bed's Type rely on that position.
json patch(const std::string& name, const std::string& plantType, int x, int y)
{
    json properties = texture("plant.png");
    properties.push_back(test::stringProperty("Type", plantType));
    return test::mapObject(name, "Patch", x, y, 64, 64, properties);
}

/// The map's properties for medal times: a number an "int" property, text a "string" one.
json medalTimes(const std::vector<std::pair<std::string, json>>& times)
{
    json properties = json::array();
    for (const auto& [name, value] : times) {
        // Text stays text, so a test can give a time as "45" or as a word. Of the numbers, an
        // integer becomes an int property and a fraction such as 90.5 a float one.
        if (value.is_string())
            properties.push_back(test::stringProperty(name, value.get<std::string>()));
        else
            properties.push_back({{"name", name}, {"type", value.is_number_integer() ? "int" : "float"}, {"value", value}});
    }
    return properties;
}

// Returns a reference into the level, so writing through it changes the map that the next check()
// saves. Index 3 is the place of "Objects" in SetUp; once an earlier layer is erased, the index
// would point at another layer.
json& objectsLayer(json& level)
{
    return level["layers"][3]["objects"];
}

json& wallsLayer(json& level)
{
    return level["layers"][4]["objects"];
}

// The objects' "Texture" names as an installed game's folder <prefix>/share/peaflare/bin, which
// does not exist, reaches the level's pictures.
void nameTexturesFromBin(json& level)
{
    // The pictures lie one folder above bin, so "cow.png" becomes "../cow.png". Tileset images are
    // left alone, because they are named from the map's own folder. A second call on the same
    // level would add another "../" and break the names.
    for (json& object : objectsLayer(level)) {
        for (json& property : object["properties"]) {
            if (property["name"] == "Texture")
                property["value"] = "../" + property["value"].get<std::string>();
        }
    }
}

// Layers 0, 1 and 2 are Ground, Cows and Collider; the two after them hold objects and have no
// tile data.
json& layerData(json& level, int k)
{
    return level["layers"][k]["data"];
}

// Tiles are stored row by row, 60 to a row: row 2, column 7 is 2 * 60 + 7 = 127. The result fits
// the fixture's own map size and not one changed by resize().
std::size_t cellIndex(int row, int column)
{
    return static_cast<std::size_t>(row) * 60 + static_cast<std::size_t>(column);
}

/// A small level the game can play: open ground, four patches, two cows, a wall and the water trigger.
class LevelCheckerTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto flat = [](unsigned, unsigned) { return sf::Color(90, 160, 60); };
        // At 32 x 16 pixels the picture holds two tiles of 16 x 16, which matches the tileset's
        // ids 1 and 2. An id of 3 in a layer is therefore covered by no tileset, which later cases
        // use.
        test::writeImage(dir.path() / "terrain.png", 32, 16, flat);
        test::writeImage(dir.path() / "plant.png", 224, 416, flat);
        test::writeImage(dir.path() / "cow.png", 16, 16, flat);
        test::writeImage(dir.path() / "farmer.png", 16, 16, flat);
        // Ground is filled with tile 1, and the zeros in Cows and Collider leave the walk grid
        // open. Other tests count on the order of the objects: 0 is the player, 1 to 4 are the
        // beds for Rose, Tulip, Lily and Fern, 5 is Cow1 and 6 is Cow2. Among the walls 0 is Wall
        // and 1 is Trigger. Insert new objects at the end, or those tests alter the wrong one.
        level = test::tiledMap(
            60, 60, 16,
            {test::tileLayer("Ground", 60, 60, std::vector<std::uint32_t>(3600, 1)),
             test::tileLayer("Cows", 60, 60, std::vector<std::uint32_t>(3600, 0)),
             test::tileLayer("Collider", 60, 60, std::vector<std::uint32_t>(3600, 0)),
             test::objectLayer("Objects",
                               {test::mapObject("Player", "Player", 480, 480, 32, 48, texture("farmer.png")),
                                patch("RoseBed", "Rose", 200, 200), patch("TulipBed", "Tulip", 400, 200),
                                patch("LilyBed", "Lily", 200, 400), patch("FernBed", "Fern", 400, 400),
                                test::mapObject("Cow1", "Cow", 100, 100, 32, 32, texture("cow.png")),
                                test::mapObject("Cow2", "Cow", 800, 800, 32, 32, texture("cow.png"))}),
             test::objectLayer("Walls", {test::mapObject("Wall", "Collider", 0, 0, 960, 16),
                                         test::mapObject("Trigger", "Collider", 600, 600, 32, 32)})},
            {test::tileset("terrain", "../terrain.png", 1, 2)});
    }

    LevelChecker::Report check()
    {
        // Saves the level as it stands now, over the file of an earlier call, so a test can change
        // it and check again. The map goes into levels/ while the game folder is the one above,
        // which keeps names relative to the map apart from names relative to the game.
        return LevelChecker::check(dir.write("levels/level.tmj", level.dump()), dir.path());
    }

    test::TempDir dir;
    json level;
};

TEST_F(LevelCheckerTest, APlayableLevelHasNoProblems)
{
    const LevelChecker::Report report = check();
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();

    std::ostringstream out;
    LevelChecker::print(report, out);
    const std::string text = out.str();
    // The expected lines tie the summary to SetUp: 60 * 60 gives 3600 tiles, and four beds give 16
    // plants, which is four to a bed.
    for (const char* line : {"Size: 60 x 60 tiles of 16 x 16 pixels\n", "Layer 'Ground': tile layer, 60 x 60, 3600 tiles\n",
                             "Layer 'Walls': object layer, 2 objects\n", "Tileset 'terrain': ids 1 to 2, image '../terrain.png'\n",
                             "Objects: Collider 2, Cow 2, Patch 4, Player 1\n", "Plants: 16\n", "The level is playable.\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST_F(LevelCheckerTest, SoundMedalTimesOrNoneAtAllAreNoProblem)
{
    // The properties may come in any order, a number may be typed as text, and two times may be
    // equal: the last row reads as 45, 90.5 and 90.5, which does not fall.
    const std::vector<json> sound {
        json::array(),
        medalTimes({{"bronze", 60}, {"silver", 120}, {"gold", 240}}),
        medalTimes({{"gold", 90.5}, {"bronze", "45"}, {"silver", 90.5}}),
    };
    for (const json& properties : sound) {
        SCOPED_TRACE(properties.dump());
        level["properties"] = properties;
        const LevelChecker::Report report = check();
        EXPECT_EQ(report.status, LevelChecker::Playable);
        EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    }
}

/// The fixture's level at another size, open ground all over, with Cow2 near the far corner.
void resize(json& level, int width, int height)
{
    // The tile data has to grow with the width and height, since the checker reports a layer with
    // fewer ids than its map needs.
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    level["width"] = width;
    level["height"] = height;
    for (int k = 0; k < 3; ++k) {
        level["layers"][k]["width"] = width;
        level["layers"][k]["height"] = height;
        layerData(level, k) = std::vector<std::uint32_t>(cells, k == 0 ? 1 : 0);
    }
    // Three tiles in from the far edges: at 120 x 90 the cow stands at pixel (1872, 1392), so a
    // walk grid smaller than the map would leave it out.
    objectsLayer(level)[6]["x"] = (width - 3) * 16;
    objectsLayer(level)[6]["y"] = (height - 3) * 16;
}

TEST_F(LevelCheckerTest, PlaysMapsOfAnySizeUpTo256TilesEachWay)
{
    const json good = level;
    const struct {
        int width, height;
        const char* problem;
    } cases[] = {
        {120, 90, nullptr},
        {256, 256, nullptr},
        {257, 60, "Walk grid: the map is 257 x 60 tiles, larger than the 256 x 256 the walk grid holds: no cow walks "
                  "beyond its 256th column or row"},
        {60, 257, "Walk grid: the map is 60 x 257 tiles, larger than the 256 x 256 the walk grid holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        level = good;
        resize(level, c.width, c.height);
        const LevelChecker::Report report = check();
        if (!c.problem) {
            EXPECT_EQ(report.status, LevelChecker::Playable);
            EXPECT_TRUE(report.problems.empty()) << report.problems.front();
            continue;
        }
        EXPECT_EQ(report.status, LevelChecker::HasProblems);
        // One oversized side must give one problem, without further complaints about cows or beds
        // that follow from it. The text is compared as a prefix, because rfind from position 0 can
        // match only at the start.
        ASSERT_EQ(report.problems.size(), 1u) << report.problems.front();
        EXPECT_EQ(report.problems[0].rfind(c.problem, 0), 0u) << report.problems[0];
    }
}

// Installed, the game folder is <prefix>/share/peaflare/bin, which does not
// exist: "../Engine/Assets/..." must still reach <prefix>/share/peaflare/Engine.
TEST_F(LevelCheckerTest, FindsTexturesFromAGameFolderThatDoesNotExist)
{
    nameTexturesFromBin(level);
    const LevelChecker::Report report
        = LevelChecker::check(dir.write("levels/level.tmj", level.dump()), dir.path() / "bin");
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
}

// The installed checker and game read the kinds' defaults from
// <prefix>/share/peaflare/Engine/Assets/Tiled through that same folder.
TEST_F(LevelCheckerTest, GivesObjectsTheirKindsDefaultsFromAGameFolderThatDoesNotExist)
{
    // The default's own "../" starts from bin as well, and so reaches the same cow.png that the
    // objects named before.
    const json cowKind = {{"name", "Cow"}, {"properties", texture("../cow.png")}};
    dir.write("Engine/Assets/Tiled/objecttypes.json", json::array({cowKind}).dump());
    nameTexturesFromBin(level);
    // With their properties emptied, the two cows can get a Texture from nowhere but the kinds
    // file. If the defaults were not applied, both would be without one.
    for (json& object : objectsLayer(level)) {
        if (object["type"] == "Cow")
            object["properties"] = json::array();
    }
    const LevelChecker::Report report
        = LevelChecker::check(dir.write("levels/level.tmj", level.dump()), dir.path() / "bin");
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    // A kinds file that cannot be used would leave a note here, so an empty list shows that it was
    // read.
    EXPECT_TRUE(report.notes.empty()) << report.notes.front();
}

// The game names its shipped levels from the game folder, "../Engine/Assets/Tiled/game.tmj", from
// whatever working directory it was started in: their tileset images are found there too.
TEST_F(LevelCheckerTest, ALevelTheGameNamesFromTheGameFolderFindsItsTilesetsThere)
{
    nameTexturesFromBin(level);
    dir.write("levels/level.tmj", level.dump());
    // GameFolder holds one setting for the whole program. The destructor puts it back even when a
    // failed ASSERT leaves the test early, so later tests do not inherit this folder.
    struct InGameFolder {
        explicit InGameFolder(const fs::path& folder) { GameFolder::set(folder); }
        ~InGameFolder() { GameFolder::set({}); }
    } const inGameFolder(dir.path() / "bin");
    // If the two were the same, the relative name would be found from the working directory too,
    // and the test would prove nothing.
    ASSERT_NE(fs::current_path(), dir.path() / "bin");
    // Reads the map by its name relative to the game folder, then hands the level already read to
    // the checker. The tileset image "../terrain.png" must be looked for from the folder the map
    // was found in.
    const MapLoader::Level read = MapLoader::readLevel("../levels/level.tmj");
    ASSERT_EQ(read.map.status, ParseStatus::OK) << read.map.statusMessage;
    const LevelChecker::Report report = LevelChecker::check(read, dir.path() / "bin");
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
}

TEST_F(LevelCheckerTest, AKindsFileItCannotUseIsANoteAndTheLevelStillPlays)
{
    // JSON cut off in the middle. The cows still name their own textures, so the level can do
    // without the defaults and remains playable.
    dir.write("Engine/Assets/Tiled/objecttypes.json", "[{\"name\": ");
    nameTexturesFromBin(level);
    const LevelChecker::Report report
        = LevelChecker::check(dir.write("levels/level.tmj", level.dump()), dir.path() / "bin");
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    ASSERT_EQ(report.notes.size(), 1u);
    const std::string typesFile = (dir.path() / "Engine/Assets/Tiled/objecttypes.json").string();
    // Compared as a prefix, since what follows the colon is the JSON parser's own message.
    EXPECT_EQ(report.notes[0].rfind("object types file '" + typesFile + "' is not valid JSON: ", 0), 0u)
        << report.notes[0];
}

struct Breakage {
    const char* what;
    std::function<void(json&)> apply;
    // Pieces that must appear somewhere in the joined problems; further problems do not fail the
    // case.
    std::vector<const char*> problemParts;
};

TEST_F(LevelCheckerTest, NamesEveryProblemOnItsOwnLine)
{
    const json good = level;
    // The lambdas change the fixture's level by index. Erasing index 1 twice removes RoseBed and
    // then TulipBed, which has moved up; two beds remain, and 2 * 4 = 8 plants are fewer than 12.
    // In the case of uncovered ids, one of the two tiles carries a flip bit on top of id 3, and it
    // must still be counted as id 3.
    const std::vector<Breakage> cases = {
        {"no Cows layer", [](json& l) { l["layers"].erase(1); }, {"Walk grid: the map has no layer 'Cows'"}},
        {"a short Collider layer", [](json& l) { layerData(l, 2) = std::vector<std::uint32_t>(100, 0); },
         {"layer 'Collider' has 100 tile ids, fewer than 3600"}},
        {"layers wider than the map", [](json& l) { l["width"] = 50; },
         {"layer 'Ground' is 60 tiles wide, not 50 as the map", "layer 'Collider' is 60 tiles wide, not 50"}},
        {"32-pixel tiles", [](json& l) { l["tilewidth"] = 32; l["tileheight"] = 32; },
         {"the map's tiles are 32 x 32 pixels, not 16 x 16"}},
        {"no player", [](json& l) { objectsLayer(l).erase(0); }, {"no object named \"Player\" of type Player"}},
        {"a player of another name", [](json& l) { objectsLayer(l)[0]["name"] = "Farmer"; },
         {"object 'Farmer' (Player) in layer 'Objects' is of type Player but not named \"Player\"",
          "no object named \"Player\""}},
        {"a patch without Type", [](json& l) { objectsLayer(l)[1]["properties"].erase(1); },
         {"object 'RoseBed' (Patch) in layer 'Objects' has no \"Type\""}},
        {"two patches of one Type", [](json& l) { objectsLayer(l)[2]["properties"][1]["value"] = "Rose"; },
         {"object 'TulipBed' (Patch) in layer 'Objects' has the same \"Type\" 'Rose' as object 'RoseBed'"}},
        {"two patches only", [](json& l) { objectsLayer(l).erase(1); objectsLayer(l).erase(1); },
         {"the level makes 8 plants, fewer than 12"}},
        {"a texture that is not there", [](json& l) { objectsLayer(l)[5]["properties"][0]["value"] = "gone.png"; },
         {"object 'Cow1' (Cow) in layer 'Objects': its Texture 'gone.png' does not exist"}},
        {"a texture of int type", [](json& l) { objectsLayer(l)[0]["properties"][0] = {{"name", "Texture"}, {"type", "int"}, {"value", 3}}; },
         {"object 'Player' (Player) in layer 'Objects': its \"Texture\" property is of type int"}},
        {"a file texture taken from the map's folder", [](json& l) { objectsLayer(l)[0]["properties"][0]["type"] = "file"; },
         {"object 'Player' (Player) in layer 'Objects': its Texture 'farmer.png' does not exist (looked for '",
          "/levels/farmer.png')"}},
        {"an isometric map", [](json& l) { l["orientation"] = "isometric"; },
         {"the map is isometric: the game draws only orthogonal maps"}},
        {"an XML template", [](json& l) { objectsLayer(l)[5]["template"] = "cow.tx"; },
         {"object 'Cow1' in layer 'Objects': its template 'cow.tx' is an XML template", "save it as a JSON template (.tj)"}},
        {"a tileset image that is not there", [](json& l) { l["tilesets"][0]["image"] = "terrain.png"; },
         {"tileset 'terrain': its image", "does not exist"}},
        {"tile ids no tileset covers",
         [](json& l) { layerData(l, 0)[cellIndex(2, 7)] = 3; layerData(l, 0)[cellIndex(3, 0)] = 3 | 0x80000000u; },
         {"layer 'Ground': 2 tiles have ids no tileset covers (the first at column 7, row 2, id 3)"}},
        {"a cow on a blocked cell", [](json& l) { layerData(l, 1)[cellIndex(7, 7)] = 1; },
         {"object 'Cow1' (Cow) in layer 'Objects' starts on cell (row 7, column 7), which the walk grid blocks"}},
        {"a patch fenced in",
         [](json& l) {
             // Draws the four sides of a closed square from cell 8 to cell 20. RoseBed spans
             // pixels 200 to 264, which are tiles 12 to 16, and so lies inside. Cow1 at 100 and
             // Cow2 at 800 are outside, and with diagonal gaps ruled out by the full sides neither
             // has a way in. The corners are written twice, which changes nothing.
             for (int i = 8; i <= 20; ++i) {
                 for (const auto& [row, column] : {std::pair{8, i}, std::pair{20, i}, std::pair{i, 8}, std::pair{i, 20}})
                     layerData(l, 2)[cellIndex(row, column)] = 1;
             }
         },
         {"no cow can reach object 'RoseBed' (Patch) in layer 'Objects'"}},
        {"no trigger", [](json& l) { wallsLayer(l).erase(1); }, {"no object named \"Trigger\" of type Collider"}},
        {"a trigger over a wall", [](json& l) { wallsLayer(l)[1]["y"] = 10; wallsLayer(l)[1]["x"] = 100; },
         {"object 'Trigger' (Collider) in layer 'Walls' overlaps object 'Wall' (Collider) in layer 'Walls'"}},
        {"two walls of one name",
         [](json& l) { wallsLayer(l).push_back(test::mapObject("Wall", "Collider", 0, 944, 960, 16)); },
         {"object 'Wall' (Collider) in layer 'Walls' has the id 'Wall' that object 'Wall' (Collider) in layer 'Walls' "
          "already has: it replaces it in the game"}},
        {"a type in the wrong case", [](json& l) { objectsLayer(l)[6]["type"] = "cow"; },
         {"object 'Cow2' (cow) in layer 'Objects' has the type 'cow'", "did you mean Cow?"}},
        {"a tileset named like an icon", [](json& l) { l["tilesets"][0]["name"] = "SanityIcon"; },
         {"tileset 'SanityIcon' loads its texture under the name 'SanityIcon', already taken by the plants' icons"}},
        {"a medal time that is no number",
         [](json& l) { l["properties"] = medalTimes({{"bronze", 60}, {"silver", "soon"}, {"gold", 200}}); },
         {"the map's \"silver\" should be a positive number of seconds"}},
        {"a medal time of no seconds", [](json& l) { l["properties"] = medalTimes({{"bronze", 0}, {"silver", 90}, {"gold", 200}}); },
         {"the map's \"bronze\" should be a positive number of seconds"}},
        {"medal times that fall",
         [](json& l) { l["properties"] = medalTimes({{"bronze", 60}, {"silver", 300}, {"gold", 200.5}}); },
         {"the map's medal times should rise from \"bronze\" to \"silver\" to \"gold\", not 60, 300 and 200.5 "
          "seconds"}},
        {"a medal time left out", [](json& l) { l["properties"] = medalTimes({{"bronze", 60}, {"gold", 200}}); },
         {"the map has medal times but no \"silver\""}},
        {"two tilesets of one name",
         [](json& l) { l["tilesets"].push_back(test::tileset("terrain", "../farmer.png", 3, 1)); },
         {"tileset 'terrain' loads its texture under the name 'terrain', already taken by tileset 'terrain': the "
          "game keeps one texture under a name, so one replaces the other"}},
    };
    for (const Breakage& breakage : cases) {
        SCOPED_TRACE(breakage.what);
        // Starts from the intact level again, so that one breakage cannot hide or cause the report
        // of the next.
        level = good;
        breakage.apply(level);
        const LevelChecker::Report report = check();
        EXPECT_EQ(report.status, LevelChecker::HasProblems);
        // Joined into one text because the parts of a case may come from different problems, as
        // with the player of another name.
        std::string all;
        for (const std::string& line : report.problems)
            all += line + "\n";
        for (const char* part : breakage.problemParts)
            EXPECT_NE(all.find(part), std::string::npos) << part << "\nin\n" << all;
    }
}

struct PrintedLine {
    const char* what;
    // Receives the folder of the case as well, so it can create files there before the map is
    // saved and checked.
    std::function<void(json&, const fs::path&)> apply;
    /// Given the test's folder.
    std::function<std::string(const std::string&)> line;
};

// Each report is one line whatever a file is named, says what a file is, and
// gives a tile id as the map holds it.
TEST_F(LevelCheckerTest, PrintsEachFileAndIdOnOneLineAsItIs)
{
    const auto cowTexture = [](json& l, const std::string& name) {
        objectsLayer(l)[5]["properties"][0]["value"] = name;
    };
    // A newline, a tab and an escape in a name are printed as \n, \t and \x1b, while quotes,
    // backslashes and UTF-8 letters stay as typed. For tile ids the top four bits are flip bits:
    // 3000000000 without them is 47209984, 2147483648 leaves 0, and 268435455, which is 2 to the
    // 28th less 1, has none of them and is printed without the extra remark.
    const std::vector<PrintedLine> cases = {
        {"a tileset image that is a folder",
         [](json& l, const fs::path& d) { fs::create_directories(d / "folder.png"); l["tilesets"][0]["image"] = "../folder.png"; },
         [](const std::string& d) { return "Problem: tileset 'terrain': its image '" + d + "/folder.png' is not a regular file"; }},
        {"a tileset image that is a FIFO, never opened",
         [](json& l, const fs::path& d) {
             // Opening a FIFO for reading blocks until something writes to it, so a checker that
             // tried to load this picture would hang the test. The file type has to be looked at
             // first.
             ASSERT_EQ(::mkfifo((d / "fifo.png").c_str(), 0600), 0);
             l["tilesets"][0]["image"] = "../fifo.png";
         },
         [](const std::string& d) { return "Problem: tileset 'terrain': its image '" + d + "/fifo.png' is not a regular file"; }},
        {"a Texture that is a folder",
         [&](json& l, const fs::path& d) { fs::create_directories(d / "cows"); cowTexture(l, "cows"); },
         [](const std::string& d) {
             return "Problem: object 'Cow1' (Cow) in layer 'Objects': its Texture 'cows' is not a regular file (looked for '"
                 + d + "/cows')";
         }},
        {"a Texture with a newline in its name",
         [&](json& l, const fs::path&) { cowTexture(l, "gone\nthere.png"); },
         [](const std::string& d) {
             return "Problem: object 'Cow1' (Cow) in layer 'Objects': its Texture 'gone\\nthere.png' does not exist "
                    "(looked for '" + d + "/gone\\nthere.png')";
         }},
        {"a tileset image with a tab and an escape in its name",
         [](json& l, const fs::path&) { l["tilesets"][0]["image"] = "../a\tb\u001b.png"; },
         [](const std::string& d) { return "Problem: tileset 'terrain': its image '" + d + "/a\\tb\\x1b.png' does not exist"; }},
        {"an ordinary name, printed as it was typed",
         [&](json& l, const fs::path&) { cowTexture(l, "my cow's \\ K\u00fche.png"); },
         [](const std::string& d) {
             return "Problem: object 'Cow1' (Cow) in layer 'Objects': its Texture 'my cow's \\ K\xc3\xbche.png' does not "
                    "exist (looked for '" + d + "/my cow's \\ K\xc3\xbche.png')";
         }},
        {"a tile id with the top bit set",
         [](json& l, const fs::path&) { layerData(l, 0)[cellIndex(0, 5)] = 3000000000u; },
         [](const std::string&) {
             return "Problem: layer 'Ground': 1 tiles have ids no tileset covers (the first at column 5, row 0, id "
                    "3000000000, which is 47209984 with Tiled's flip bits); they are not drawn";
         }},
        {"a tile id of flip bits only",
         [](json& l, const fs::path&) { layerData(l, 0)[cellIndex(1, 0)] = 2147483648u; },
         [](const std::string&) {
             return "Problem: layer 'Ground': 1 tiles have ids no tileset covers (the first at column 0, row 1, id "
                    "2147483648, which is 0 with Tiled's flip bits); they are not drawn";
         }},
        {"the highest id without flip bits",
         [](json& l, const fs::path&) { layerData(l, 0)[cellIndex(0, 0)] = 268435455u; },
         [](const std::string&) {
             return "Problem: layer 'Ground': 1 tiles have ids no tileset covers (the first at column 0, row 0, id "
                    "268435455); they are not drawn";
         }},
    };
    const json good = level;
    for (const PrintedLine& c : cases) {
        SCOPED_TRACE(c.what);
        level = good;
        // A folder of its own for each case, so a directory or FIFO made by one is not there for
        // the next.
        test::TempDir folder;
        const auto flat = [](unsigned, unsigned) { return sf::Color(90, 160, 60); };
        for (const char* image : {"terrain.png", "plant.png", "cow.png", "farmer.png"})
            test::writeImage(folder.path() / image, 16, 16, flat);
        c.apply(level, folder.path());
        std::ostringstream out;
        LevelChecker::print(LevelChecker::check(folder.write("levels/level.tmj", level.dump()), folder.path()), out);
        // The leading newline lets the first printed line match too. Searching for the line
        // between two newlines demands the whole line, with nothing before or after it.
        const std::string text = "\n" + out.str();
        const std::string line = c.line(folder.path().string());
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\nin\n" << text;
    }

    // The map's own name, in the first line and in the reason it cannot be read.
    const fs::path odd = dir.write("two\nlines.tmj", "{\"layers\": [");
    std::ostringstream out;
    LevelChecker::print(LevelChecker::check(odd, dir.path()), out);
    const std::string printed = dir.path().string() + "/two\\nlines.tmj";
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("Problem: cannot read the map: " + printed + ": the file is not valid JSON: ", 0), 0u) << text;
    // Two newlines are the problem line and the closing verdict. A raw newline from the file name
    // would make a third.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

TEST_F(LevelCheckerTest, ReadsFilePropertiesAndTemplatesAsTheGameDoes)
{
    // Both name their files from where they are written: the map in levels/, the template in levels/kinds/.
    objectsLayer(level)[0]["properties"][0] = {{"name", "Texture"}, {"type", "file"}, {"value", "../farmer.png"}};
    // The template lies in levels/kinds/, so its "../../cow.png" climbs two folders to the
    // pictures. Read from the map's folder instead, the same name would end up outside the
    // temporary folder.
    const json cow = {{"type", "template"},
                      {"object", {{"name", "Cow"}, {"type", "Cow"}, {"width", 32}, {"height", 32},
                                  {"properties", json::array({{{"name", "Texture"}, {"type", "file"}, {"value", "../../cow.png"}}})}}}};
    dir.write("levels/kinds/cow.tj", cow.dump());
    // Gives its own name and position and takes type, size and texture from the template. The next
    // object gives no name and therefore becomes "Cow", which is how the problem further down
    // names it.
    objectsLayer(level)[5] = {{"id", 9}, {"template", "kinds/cow.tj"}, {"name", "Cow1"}, {"x", 100}, {"y", 100}};
    objectsLayer(level)[6] = {{"id", 10}, {"template", "kinds/cow.tj"}, {"x", 800}, {"y", 800}};
    const LevelChecker::Report report = check();
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    std::ostringstream out;
    LevelChecker::print(report, out);
    EXPECT_NE(out.str().find("Template 'kinds/cow.tj': 2 objects\n"), std::string::npos) << out.str();

    // The object's own value replaces the template's and is read from the map's folder, as the
    // object is written there. No cow.png lies in levels/, so the one texture that resolved before
    // now gives the one problem.
    objectsLayer(level)[6]["properties"] = json::array({{{"name", "Texture"}, {"type", "file"}, {"value", "cow.png"}}});
    const LevelChecker::Report overridden = check();
    ASSERT_EQ(overridden.problems.size(), 1u);
    EXPECT_NE(overridden.problems[0].find("object 'Cow' (Cow) in layer 'Objects': its Texture 'cow.png' does not exist"),
              std::string::npos) << overridden.problems[0];
}

// Objects share their pictures by file, so their names take no texture; a tileset's name takes one
// only when its image loads.
TEST_F(LevelCheckerTest, OnlyATilesetWhoseImageLoadsTakesATexturesName)
{
    // Names an object like the tileset and two more like plant icons. A tileset under an icon's
    // name is a problem, as an earlier test shows, but objects under such names are not.
    objectsLayer(level)[5]["name"] = "terrain";
    objectsLayer(level)[1]["name"] = "HeartIcon";
    wallsLayer(level)[0]["name"] = "SanityIcon";
    const LevelChecker::Report objects = check();
    EXPECT_EQ(objects.status, LevelChecker::Playable);
    EXPECT_TRUE(objects.problems.empty()) << objects.problems.front();

    level["tilesets"].push_back(test::tileset("WaterIcon", "../gone.png", 3, 1));
    const LevelChecker::Report report = check();
    // Exactly one problem: the missing image is reported, and the name WaterIcon is not also
    // reported as taken, since a picture that does not load takes no name.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("tileset 'WaterIcon': its image"), std::string::npos) << report.problems[0];
    EXPECT_NE(report.problems[0].find("does not exist"), std::string::npos) << report.problems[0];
}

TEST_F(LevelCheckerTest, NotesALevelOfMoreObjectsThanTheGamePlaysAtEase)
{
    // Counts the notes about the number of objects and no others, so a different note would not
    // disturb the test.
    const auto notesOfObjects = [](const LevelChecker::Report& report) {
        return std::count_if(report.notes.begin(), report.notes.end(),
            [](const std::string& note) { return note.find("game objects, more than the") != std::string::npos; });
    };
    // The map's own object, the 9 map objects and the 16 plants.
    const std::size_t made = 26;
    json& objects = objectsLayer(level);
    // Each new cow makes one game object, so counting on from 26 ends exactly at kMostObjects. The
    // cows may share one position and one picture; their names differ because a repeated name is a
    // problem.
    for (std::size_t k = made; k < ObjectFactory::kMostObjects; ++k)
        objects.push_back(test::mapObject("Herd" + std::to_string(k), "Cow", 100, 100, 32, 32, texture("cow.png")));
    const LevelChecker::Report atTheBound = check();
    EXPECT_EQ(atTheBound.status, LevelChecker::Playable);
    EXPECT_EQ(notesOfObjects(atTheBound), 0);

    // One object past the bound brings the note, which shows that the bound itself is still within
    // ease.
    objects.push_back(test::mapObject("OneMore", "Cow", 100, 100, 32, 32, texture("cow.png")));
    const LevelChecker::Report beyond = check();
    EXPECT_EQ(beyond.status, LevelChecker::Playable) << "the game plays it, only more slowly";
    ASSERT_EQ(notesOfObjects(beyond), 1);
    std::ostringstream out;
    LevelChecker::print(beyond, out);
    const std::string line = "Note: the level makes " + std::to_string(ObjectFactory::kMostObjects + 1)
        + " game objects, more than the " + std::to_string(ObjectFactory::kMostObjects) + " the game plays at ease";
    EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
}

TEST_F(LevelCheckerTest, FindsTheCowsCellAsTheSteeringDoes)
{
    // Cow1 at (100, 100) stands in tile (row 6, column 6), which the steering counts as cell (7, 7).
    layerData(level, 1)[cellIndex(6, 6)] = 1;
    // The blocked cell (6, 6) is the tile under the cow by plain division, 100 / 16 = 6, but it
    // does not count as the cow's cell, so the level stays playable.
    EXPECT_EQ(check().status, LevelChecker::Playable);
    // Now y = 95 falls in tile row 5 and counts as row 6, while x = 100.9 stays in tile column 6
    // and counts as column 7. Blocking (6, 7) must therefore be reported.
    objectsLayer(level)[5]["x"] = 100.9;
    objectsLayer(level)[5]["y"] = 95;
    layerData(level, 1)[cellIndex(6, 7)] = 1;
    const LevelChecker::Report report = check();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("cell (row 6, column 7)"), std::string::npos) << report.problems[0];
}

TEST_F(LevelCheckerTest, CountsTouchingBoxesAsApart)
{
    // Moves the trigger to (0, 16), right under the wall that covers y from 0 to 16. The boxes
    // share an edge and no area, and that is not an overlap.
    wallsLayer(level)[1]["x"] = 0;
    wallsLayer(level)[1]["y"] = 16;
    EXPECT_EQ(check().status, LevelChecker::Playable);
}

TEST_F(LevelCheckerTest, AnUnreadableMapExitsWithTwo)
{
    // Three ways to be unreadable: JSON that breaks off, a file that does not exist, and an XML
    // map. They share the status and a single problem naming the cause, and for XML the message
    // also says how to export the map.
    LevelChecker::Report report = LevelChecker::check(dir.write("broken.tmj", "{\"layers\": [1, 2"), dir.path());
    EXPECT_EQ(report.status, LevelChecker::Unreadable);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].rfind("cannot read the map: ", 0), 0u) << report.problems[0];

    report = LevelChecker::check(dir.path() / "nothing.tmj", dir.path());
    EXPECT_EQ(report.status, LevelChecker::Unreadable);
    std::ostringstream out;
    LevelChecker::print(report, out);
    EXPECT_NE(out.str().find("Problem: cannot read the map: the map file"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("The level cannot be read.\n"), std::string::npos);

    report = LevelChecker::check(dir.write("level.tmx", "<?xml version=\"1.0\"?><map/>"), dir.path());
    EXPECT_EQ(report.status, LevelChecker::Unreadable);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("a TMX (XML) map: export it from Tiled as JSON (.tmj)"), std::string::npos)
        << report.problems[0];
}

TEST_F(LevelCheckerTest, SurvivesExtremeValues)
{
    // Numbers at the edges of 32 bits, where a sum such as x + width = 2147483647 + 2147483647 no
    // longer fits an int, and a tile width of 0, which a division must not meet. What counts is
    // that the checker comes back and reports problems; which ones is left open.
    json& objects = objectsLayer(level);
    objects[1]["x"] = 2147483647;
    objects[1]["width"] = 2147483647;
    objects[2]["x"] = -2147483648;
    objects[2]["height"] = -2147483648;
    // The explicit length keeps the NUL as a character of the name; without it the string would
    // end before it.
    objects[3]["properties"][0]["value"] = std::string("\0", 1);
    objects[5]["y"] = 2147483647;
    objects[6]["x"] = -2147483648;
    wallsLayer(level)[1]["width"] = 2147483647;
    level["tilesets"][0]["image"] = "";
    level["tilesets"][0]["tilecount"] = 4294967295u;
    level["tilewidth"] = 0;
    const LevelChecker::Report report = check();
    EXPECT_EQ(report.status, LevelChecker::HasProblems);
    EXPECT_FALSE(report.problems.empty());
}

// How full a bed's plants start and the garden's pace: what the game plays by, read as the game
// reads the level (the kinds' defaults given), and what the checker says of each value.
TEST_F(LevelCheckerTest, ReadsStartsAndPaceAndTellsAValueOutOfItsRangeOnOneLine)
{
    const json good = level;
    const std::string bed = "object 'RoseBed' (Patch) in layer 'Objects': its ";
    const struct {
        const char* what;
        /// On the map when its name is "pace", else on the bed RoseBed.
        json property;
        // The percentage the game uses for the value. A value out of range is not moved to the
        // nearest bound: a start of 0 plays as 100, not 1, and a pace of 24 plays as 100, not 25.
        double played;
        // Empty when the value is accepted; otherwise the complete text of the one problem
        // expected.
        std::string problem;
    } cases[] = {
        {"a whole number", {{"name", "startWater"}, {"type", "int"}, {"value", 40}}, 40, ""},
        {"a fraction", {{"name", "startHeart"}, {"type", "float"}, {"value", 12.5}}, 12.5, ""},
        {"a number typed as text", {{"name", "startWater"}, {"type", "string"}, {"value", "60"}}, 60, ""},
        {"the lowest start", {{"name", "startHeart"}, {"type", "int"}, {"value", 1}}, 1, ""},
        {"the slowest pace", {{"name", "pace"}, {"type", "int"}, {"value", 25}}, 25, ""},
        {"the fastest pace", {{"name", "pace"}, {"type", "int"}, {"value", 200}}, 200, ""},
        {"a start of 0", {{"name", "startWater"}, {"type", "int"}, {"value", 0}}, 100,
         bed + "\"startWater\" is 0; it must be a number from 1 to 100 (percent)"},
        {"a start over full", {{"name", "startHeart"}, {"type", "float"}, {"value", 100.5}}, 100,
         bed + "\"startHeart\" is 100.5; it must be a number from 1 to 100 (percent)"},
        {"a start in words", {{"name", "startWater"}, {"type", "string"}, {"value", "lots"}}, 100,
         bed + "\"startWater\" is 'lots', not a number; it must be a number from 1 to 100 (percent)"},
        {"a start of another type", {{"name", "startHeart"}, {"type", "bool"}, {"value", true}}, 100,
         bed + "\"startHeart\" is a bool property, not a number; it must be a number from 1 to 100 (percent)"},
        {"a pace too slow", {{"name", "pace"}, {"type", "int"}, {"value", 24}}, 100,
         "the map: its \"pace\" is 24; it must be a number from 25 to 200 (percent)"},
        {"a pace in words", {{"name", "pace"}, {"type", "string"}, {"value", "fast"}}, 100,
         "the map: its \"pace\" is 'fast', not a number; it must be a number from 25 to 200 (percent)"},
    };
    // The kinds file the game ships, so that beds read below receive its defaults.
    const fs::path shippedKinds = GameFolder::resolve(MapLoader::kObjectTypesFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        level = good;
        // The property's name decides where it goes: "pace" belongs to the map, the two starts to
        // the bed at index 1.
        const bool onMap = c.property["name"] == "pace";
        if (onMap)
            level["properties"] = json::array({c.property});
        else
            objectsLayer(level)[1]["properties"].push_back(c.property);
        const LevelChecker::Report report = check();
        if (c.problem.empty()) {
            EXPECT_EQ(report.status, LevelChecker::Playable);
            EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        } else {
            EXPECT_EQ(report.status, LevelChecker::HasProblems);
            // Comparing the whole list demands this one problem, word for word, and no second one.
            EXPECT_EQ(report.problems, std::vector<std::string> {c.problem});
        }

        // Reads back the file that check() has just written, now with the kinds' defaults, and so
        // compares the checker's verdict with what the game would play.
        const MapLoader::Level read = MapLoader::readLevel(dir.path() / "levels/level.tmj", shippedKinds);
        ASSERT_EQ(read.kindsProblem, "");
        const TiledObject& roseBed = read.map.layers[3].objects[1];
        const std::string name = c.property["name"];
        // Points into the level just read, which has to stay alive while the property is used.
        const TiledProperty* property = onMap ? read.map.getProperty(name) : roseBed.getProperty(name);
        const LevelTuning::Range range = onMap ? LevelTuning::kPaceRange : LevelTuning::kStart;
        EXPECT_EQ(LevelTuning::percentOf(property, range), c.played);
        // The other bed names neither start; the kinds give it the full one.
        for (const char* start : {LevelTuning::kStartWater, LevelTuning::kStartHeart}) {
            // Index 2 is TulipBed. Its 100 shows that the defaults were filled in, and that a
            // start written on RoseBed does not reach another bed.
            const TiledProperty* given = read.map.layers[3].objects[2].getProperty(start);
            ASSERT_TRUE(given) << start;
            EXPECT_EQ(given->number, 100.0) << start;
        }
    }
    level = good;
    // A missing property is passed as a null pointer and plays at 100, the same as a value out of
    // range.
    EXPECT_EQ(LevelTuning::percentOf(nullptr, LevelTuning::kPaceRange), 100) << "a map without a pace";
}

}
}
