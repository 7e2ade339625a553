#include "level/LevelChecker.hpp"
#include "level/LevelFixtures.hpp"
#include "level/MapLoader.hpp"
#include "level/TiledReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace loam {
namespace {

namespace fs = std::filesystem;
using test::json;

// The tests run in build/bin, where the game finds its files.
const fs::path kTiledFolder = "../Engine/Assets/Tiled";

// A file that cannot be opened leaves the text empty, and parsing empty text throws, so a missing
// file fails the calling test instead of comparing as an empty list.
json readJson(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

/// name -> (type, value, enum) of each property or member of the kinds of objects, whichever way
/// the file spells them; the project's classes for maps are left out, as the old file has none.
std::map<std::string, std::map<std::string, std::string>> kindsOf(const json& kinds, const char* listKey,
                                                                  const char* enumKey)
{
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const json& kind : kinds) {
        if (kind.value("type", "class") != "class" || kind.value("useAs", json::array({"object"})) != json::array({"object"}))
            continue;
        auto& properties = out[kind.at("name").get<std::string>()];
        for (const json& property : kind.at(listKey)) {
            const json& value = property.at("value");
            properties[property.at("name").get<std::string>()] = property.at("type").get<std::string>() + " "
                + (value.is_string() ? value.get<std::string>() : value.dump()) + " " + property.value(enumKey, "");
        }
    }
    return out;
}

TEST(ShippedTiledTypesTest, TiledOldAndNewAreToldOfTheSameKindsWithTheSameDefaults)
{
    const json project = readJson(kTiledFolder / "peaflare.tiled-project");
    const json objectTypes = readJson(kTiledFolder / project.at("objectTypesFile").get<std::string>());
    const auto classes = kindsOf(project.at("propertyTypes"), "members", "propertyType");
    EXPECT_EQ(classes, kindsOf(objectTypes, "properties", "propertytype"));
    std::set<std::string> kinds;
    for (const auto& [name, properties] : classes)
        kinds.insert(name);
    EXPECT_EQ(kinds, (std::set<std::string>{"Collider", "Cow", "Patch", "Player"}));
    std::set<std::string> mapClasses;
    for (const json& type : project.at("propertyTypes")) {
        if (type.at("type") == "class" && type.at("useAs") == json::array({"map"}))
            mapClasses.insert(type.at("name").get<std::string>());
    }
    EXPECT_EQ(mapClasses, std::set<std::string> {"Garden"});

    // A bed's plants start full and a garden drains at the game's own pace unless the level says otherwise.
    EXPECT_EQ(classes.at("Patch").at("startWater"), "int 100 ");
    EXPECT_EQ(classes.at("Patch").at("startHeart"), "int 100 ");
    for (const json& type : project.at("propertyTypes")) {
        if (type.at("name") == "Garden") {
            EXPECT_EQ(type.at("members"), json::parse(R"([{"name": "pace", "type": "int", "value": 100}])"));
        }
    }

    // Every default names a sheet the game ships, and the patch's plant kind offers exactly the plants that have one.
    std::string problem;
    const TiledObjectTypes read = TiledReader::parseObjectTypesFile(kTiledFolder / "objecttypes.json", problem);
    ASSERT_TRUE(problem.empty()) << problem;
    for (const auto& [kind, properties] : read) {
        for (const TiledProperty& property : properties) {
            if (property.name == "Texture") {
                EXPECT_TRUE(fs::is_regular_file(property.text)) << kind << ": " << property.text;
            }
        }
    }
    std::set<std::string> plantKinds;
    for (const json& type : project.at("propertyTypes")) {
        if (type.at("name") == "PlantKind")
            plantKinds = type.at("values").get<std::set<std::string>>();
    }
    std::set<std::string> sheets;
    for (const auto& entry : fs::directory_iterator("../Engine/Assets/Thornpop")) {
        const std::string stem = entry.path().stem().string();
        if (stem.find("Icon") == std::string::npos && stem != "Sanity")
            sheets.insert(stem);
    }
    EXPECT_EQ(plantKinds, sheets);
    EXPECT_EQ(plantKinds.count(read.at("Patch")[1].text), 1u);
}

TEST(ShippedTiledTypesTest, EveryTemplateMakesAnObjectOfItsKindWithEveryPropertyTheKindHas)
{
    std::string problem;
    const TiledObjectTypes kinds = TiledReader::parseObjectTypesFile(kTiledFolder / "objecttypes.json", problem);
    json objects = json::array();
    for (const auto& entry : fs::directory_iterator(kTiledFolder / "templates"))
        objects.push_back({{"id", objects.size() + 1}, {"template", "templates/" + entry.path().filename().string()}});
    ASSERT_GE(objects.size(), 8u);
    const json level = test::tiledMap(60, 60, 16, {test::objectLayer("Objects", objects)});
    // The folder is passed along because the text has no location of its own from which
    // "templates/..." could be found.
    const TiledMap map = TiledReader::parseText(level.dump(), kTiledFolder);
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_TRUE(map.problems.empty()) << map.problems.front();
    for (const TiledObject& object : map.layers[0].objects) {
        SCOPED_TRACE(object.templateFile);
        ASSERT_EQ(kinds.count(object.type), 1u) << object.type;
        for (const TiledProperty& property : kinds.at(object.type))
            EXPECT_TRUE(object.getProperty(property.name)) << property.name;
        if (object.type == "Patch") {
            // A bed's template carries its plant kind in its file name, which ties the two
            // together.
            EXPECT_NE(object.templateFile.find(object.getPropertyText("Type")), std::string::npos);
        }
        // The level tells these two objects by their names, so their templates must supply them:
        // Trigger.tj has to make an object named Trigger.
        if (object.templateFile == "templates/Trigger.tj" || object.templateFile == "templates/Player.tj") {
            EXPECT_EQ(object.name + ".tj", fs::path(object.templateFile).filename().string());
        }
    }
}

/// The map as Tiled 1.8.2 saved it after one object of each kind was made in it: the player, a
/// plant bed, a cow, a wall and the water trigger by hand with only their class set (and one bed
/// of another plant kind), two beds and a cow placed from the shipped templates.
TEST(ShippedTiledTypesTest, AMapMadeInTiledWithTheShippedKindsPlays)
{
    test::TempDir dir;
    // A relative link target would be looked up from the temporary directory, so the path is made
    // absolute first. The links put the templates and images beside the copied map, where its
    // relative paths lead.
    const fs::path shipped = fs::absolute(kTiledFolder);
    fs::create_directory_symlink(shipped / "templates", dir.path() / "templates");
    for (const char* image : {"terrain.png", "props.png"})
        fs::create_symlink(shipped / image, dir.path() / image);
    const fs::path level = dir.path() / "made-in-tiled.tmj";
    fs::copy_file(fs::path(PEAFLARE_SOURCE_DIR) / "tests/fixtures/levels/made-in-tiled-1.8.2.tmj", level);

    const LevelChecker::Report report = LevelChecker::check(level, fs::current_path());
    EXPECT_EQ(report.status, LevelChecker::Playable);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();

    const MapLoader::Level read = MapLoader::readLevel(level);
    EXPECT_EQ(read.kindsProblem, "");
    const TiledMap& map = read.map;
    const TiledLayer* objects = map.getLayer("Objects");
    ASSERT_TRUE(objects);
    std::map<std::string, const TiledObject*> byName;
    for (const TiledObject& object : objects->objects)
        byName[object.name] = &object;
    // Indexing the map with an unknown name would add a null pointer, and the lines below follow
    // these pointers, so all four names must be there first.
    ASSERT_EQ(byName.count("Cow1") + byName.count("Patch1") + byName.count("Patch2") + byName.count("Patch3"), 4u);
    EXPECT_EQ(byName["Cow1"]->getPropertyText("Texture"), "../Engine/Assets/Characters/Cow.png");
    EXPECT_EQ(byName["Patch1"]->getPropertyText("Type"), "Pea");
    EXPECT_EQ(byName["Patch2"]->getPropertyText("Type"), "Rose");
    EXPECT_EQ(byName["Patch2"]->getPropertyText("Texture"), "../Engine/Assets/Thornpop/Rose.png");
    EXPECT_EQ(byName["Patch3"]->type, "Patch");
    EXPECT_EQ(byName["Patch3"]->getPropertyText("Texture"), "../Engine/Assets/Thornpop/Pumpkin.png");
}

}
}
