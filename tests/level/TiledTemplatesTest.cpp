/*
 * Checks how TiledReader fills a map object from the template file it names, and then from a list
 * of object types. The tests write JSON maps, templates and type lists into a scratch folder,
 * parse them from disk and compare the result with expected names, sizes, property texts and
 * problem messages. Values have an order of strength: what the object holds beats its template,
 * and the template beats the type's defaults, which applyObjectTypes adds once the map is parsed.
 * A template that cannot be used costs a problem message, while the map's status stays OK.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/LevelFixtures.hpp"
#include "level/TiledReader.hpp"

namespace loam {
namespace {

using test::json;

/// A map in levels/ of a scratch folder whose one object is `object`, beside a cow template in
/// levels/templates/ whose "file" property is written relative to the template.
class TemplateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sheet is a file property, so ../sheets/cow.png should come out as levels/sheets/cow.png.
        // Texture is a plain string and must keep its text untouched, although it looks like a
        // path.
        const json cowTemplate = {
            {"type", "template"},
            {"object", {{"name", "Cow"}, {"type", "Cow"}, {"width", 32}, {"height", 24}, {"gid", 3},
                        {"properties", json::array({test::stringProperty("Texture", "../Engine/Assets/Characters/Cow.png"),
                                                    {{"name", "Sheet"}, {"type", "file"}, {"value", "../sheets/cow.png"}},
                                                    {{"name", "Speed"}, {"type", "int"}, {"value", 3}}})}}},
            {"tileset", {{"firstgid", 1}, {"source", "../terrain.tsj"}}}};
        dir.write("levels/templates/cow.tj", cowTemplate.dump());
        // Has "class" where cow.tj has "type", and names a template of its own. Were that one
        // followed, the object would also pick up the cow's three properties.
        dir.write("levels/templates/bell.tj",
                  R"({"type": "template", "object": {"class": "Patch", "width": 96, "height": 64, "template": "cow.tj"}})");
        // The text stops inside the object, so parsing fails. empty.tj below does parse, but has
        // no "object" to take values from.
        dir.write("levels/templates/broken.tj", R"({"type": "template", "object": {"name": )");
        dir.write("levels/templates/empty.tj", R"({"type": "template"})");
        dir.write("levels/templates/cow.tx", R"(<?xml version="1.0"?><template><object name="Cow"/></template>)");
    }

    // Writes to the same levels/level.tmj on each call, replacing the map of the call before. The
    // map has to sit in levels/ because names such as templates/cow.tj are resolved from its
    // folder.
    TiledMap read(const json& object)
    {
        const json map = test::tiledMap(2, 2, 16, {test::objectLayer("Objects", json::array({object}))});
        return TiledReader::parseFile(dir.write("levels/level.tmj", map.dump()));
    }

    // The expected text of a resolved file property. Normalising is purely lexical, so the named
    // file need not exist, and the slashes are forward ones on every platform.
    std::string inLevels(const std::string& name) const
    {
        return (dir.path() / "levels" / name).lexically_normal().generic_string();
    }

    test::TempDir dir;
};

TEST_F(TemplateTest, AnObjectTakesWhatItsTemplateHoldsAndOverridesItWithItsOwn)
{
    struct Case {
        const char* what;
        json object;
        std::string name, type;
        int x, width, height;
        // Properties to look up by name. A case may list fewer than the object has, since
        // propertyCount checks the total.
        std::vector<std::pair<std::string, std::string>> texts;
        std::size_t propertyCount;
    };
    // x is expected to lose its fraction: 40.5 is compared with 40 below.
    const json at = {{"id", 4}, {"x", 40.5}, {"y", 8}};
    // Works on a copy of the base object, and update() replaces keys already present, so no case
    // changes the next.
    const auto with = [&](json extra) {
        json object = at;
        object.update(extra);
        return object;
    };
    const std::string cowTexture = "../Engine/Assets/Characters/Cow.png";
    // The counts show that properties merge by name: replacing Texture leaves the template's 3,
    // while replacing Sheet and adding Extra gives 3 + 1 = 4. Speed reads as empty text because it
    // is an int. A file property set on the object resolves from levels/, not from templates/, and
    // an absolute path stays as written.
    const std::vector<Case> cases = {
        {"everything from the template", with({{"template", "templates/cow.tj"}}), "Cow", "Cow", 40, 32, 24,
         {{"Texture", cowTexture}, {"Sheet", inLevels("sheets/cow.png")}, {"Speed", ""}}, 3},
        {"its own name, size and Texture", with({{"template", "templates/cow.tj"}, {"name", "Cow7"}, {"width", 16}, {"height", 8},
                                                 {"properties", json::array({test::stringProperty("Texture", "mine.png")})}}),
         "Cow7", "Cow", 40, 16, 8, {{"Texture", "mine.png"}, {"Sheet", inLevels("sheets/cow.png")}}, 3},
        {"a width alone, which Tiled does not take as a size", with({{"template", "templates/cow.tj"}, {"width", 16}}),
         "Cow", "Cow", 40, 32, 24, {}, 3},
        {"its own file property, relative to the map",
         with({{"template", "templates/cow.tj"},
               {"properties", json::array({{{"name", "Sheet"}, {"type", "file"}, {"value", "art/own.png"}},
                                           test::stringProperty("Extra", "x")})}}),
         "Cow", "Cow", 40, 32, 24, {{"Sheet", inLevels("art/own.png")}, {"Extra", "x"}}, 4},
        {"its own type, even an empty one", with({{"template", "templates/cow.tj"}, {"type", ""}}), "Cow", "", 40, 32,
         24, {{"Texture", cowTexture}}, 3},
        {"a class from a newer Tiled, and no nested template", with({{"template", "templates/bell.tj"}, {"name", "Bed"}}),
         "Bed", "Patch", 40, 96, 64, {}, 0},
        {"a file property naming an absolute path",
         with({{"name", "Rock"}, {"type", "Collider"},
               {"properties", json::array({{{"name", "Sheet"}, {"type", "file"}, {"value", "/srv/rock.png"}}})}}),
         "Rock", "Collider", 40, 0, 0, {{"Sheet", "/srv/rock.png"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TiledMap map = read(c.object);
        ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(map.problems.empty()) << map.problems.front();
        const TiledObject& object = map.layers[0].objects[0];
        EXPECT_EQ(object.id, 4);
        EXPECT_EQ(object.name, c.name);
        EXPECT_EQ(object.type, c.type);
        EXPECT_EQ(object.x, c.x);
        EXPECT_EQ(object.y, 8);
        EXPECT_EQ(object.width, c.width);
        EXPECT_EQ(object.height, c.height);
        EXPECT_EQ(object.properties.size(), c.propertyCount);
        for (const auto& [name, text] : c.texts)
            EXPECT_EQ(object.getPropertyText(name), text) << name;
    }
}

TEST_F(TemplateTest, ATemplateTheGameCannotUseLeavesTheObjectAsWrittenAndSaysWhy)
{
    // The last entry names the folder holding the templates: it exists, yet is no file to read.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"templates/cow.tx", "is an XML template, which the game cannot read; open it in Tiled and save it as a JSON "
                             "template (.tj)"},
        {"templates/gone.tj", "does not exist"},
        {"templates/broken.tj", "is not valid JSON"},
        {"templates/empty.tj", "is not a Tiled object template"},
        {"templates", "is not a regular file"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        const TiledMap map = read({{"id", 1}, {"template", file}, {"name", "Cow1"}, {"x", 5}, {"y", 6}});
        ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
        // Has to stop the test on a wrong count, since problems[0] is read next.
        ASSERT_EQ(map.problems.size(), 1u);
        EXPECT_NE(map.problems[0].find("object 'Cow1' in layer 'Objects': its template '" + file + "'"),
                  std::string::npos) << map.problems[0];
        EXPECT_NE(map.problems[0].find(reason), std::string::npos) << map.problems[0];
        const TiledObject& object = map.layers[0].objects[0];
        // The object survives with its own values. Its type is empty because neither it nor a
        // usable template gave one.
        EXPECT_EQ(object.name, "Cow1");
        EXPECT_EQ(object.type, "");
        EXPECT_EQ(object.x, 5);
        EXPECT_TRUE(object.properties.empty());
        EXPECT_EQ(object.templateFile, file);
    }
}

// Half of the 600 objects name a good template and half an unreadable one. The 300 failures must
// give a single problem, so a failed template has to be remembered just as a loaded one is.
TEST_F(TemplateTest, AFileTemplateIsReadOnceAndItsProblemToldOnce)
{
    json objects = json::array();
    // The ids run over 1 to 300 and 1001 to 1300, so no two objects share one.
    for (int i = 0; i < 300; ++i) {
        objects.push_back({{"id", i + 1}, {"name", "Cow" + std::to_string(i)}, {"template", "templates/cow.tj"}});
        objects.push_back({{"id", i + 1001}, {"name", "Odd" + std::to_string(i)}, {"template", "templates/cow.tx"}});
    }
    const json level = test::tiledMap(2, 2, 16, {test::objectLayer("Objects", objects)});
    const TiledMap map = TiledReader::parseFile(dir.write("levels/many.tmj", level.dump()));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    EXPECT_EQ(map.problems.size(), 1u);
    // Good and bad objects alternate, which puts the last cow at 2 * 299 = 598. It must still be
    // filled from the template.
    EXPECT_EQ(map.layers[0].objects[598].getPropertyText("Texture"), "../Engine/Assets/Characters/Cow.png");
}

TEST_F(TemplateTest, TemplatesTooLargeForALevelAreNotRead)
{
    // Each big file is slightly over 1,000,000 bytes, under the 1 MiB (1,048,576) allowed for one
    // file. Sixteen come to about 16.0 million and fit the 16,777,216 allowed for a level; the
    // seventeenth would make about 17.0 million.
    const std::string padding(1000 * 1000, 'x');
    json objects = json::array();
    for (int i = 0; i < 18; ++i) {
        const std::string name = "big" + std::to_string(i) + ".tj";
        dir.write("levels/" + name, json({{"object", {{"type", "Cow"}, {"name", padding}}}}).dump());
        objects.push_back({{"id", i + 1}, {"template", name}});
    }
    // Leading spaces are valid JSON, so size is the sole ground for refusal. The 2,000,002 bytes
    // are about 1.9 MiB, which the message is expected to give as 2.
    dir.write("levels/huge.tj", std::string(2 * 1000 * 1000, ' ') + "{}");
    objects.push_back({{"id", 99}, {"template", "huge.tj"}});
    const json level = test::tiledMap(2, 2, 16, {test::objectLayer("Objects", objects)});
    const TiledMap map = TiledReader::parseFile(dir.write("levels/big.tmj", level.dump()));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    ASSERT_EQ(map.problems.size(), 3u);
    // Problems come in object order: big16, big17, then huge.
    EXPECT_NE(map.problems[0].find("'big16.tj' is not read: a level's templates may hold at most 16777216 bytes"),
              std::string::npos) << map.problems[0];
    EXPECT_NE(map.problems[2].find("huge.tj') is 2 MiB, over the 1 MiB a level's file may be"), std::string::npos) << map.problems[2];
    // The two sides of the limit: big15 is the last template read, and big16 leaves its object
    // without a type.
    EXPECT_EQ(map.layers[0].objects[15].type, "Cow");
    EXPECT_EQ(map.layers[0].objects[16].type, "");
}

TEST_F(TemplateTest, AnObjectOfAKnownTypeGetsTheDefaultsOfWhatItLeavesOut)
{
    const json types = json::array(
        {{{"name", "Cow"}, {"color", "#ffd0743c"},
          {"properties", json::array({test::stringProperty("Texture", "cow.png"), test::stringProperty("Sound", "moo"),
                                      {{"name", "Sheet"}, {"type", "file"}, {"value", "art/cow.png"}}})}},
         {{"name", "Collider"}, {"properties", json::array()}}});
    std::string problem;
    // On success the problem text stays empty. Collider counts towards the 2 types although it has
    // no properties.
    const TiledObjectTypes read = TiledReader::parseObjectTypesFile(dir.write("kinds/types.json", types.dump()), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_EQ(read.size(), 2u);

    const json objects = json::array({
        {{"id", 1}, {"name", "Bare"}, {"type", "Cow"}},
        {{"id", 2}, {"name", "Own"}, {"type", "Cow"}, {"properties", json::array({test::stringProperty("Texture", "mine.png")})}},
        {{"id", 3}, {"name", "FromTemplate"}, {"template", "templates/cow.tj"}},
        {{"id", 4}, {"name", "Lower"}, {"type", "cow"}},
    });
    TiledMap map = TiledReader::parseFile(
        dir.write("levels/level.tmj", test::tiledMap(2, 2, 16, {test::objectLayer("Objects", objects)}).dump()));
    ASSERT_EQ(map.status, ParseStatus::OK) << map.statusMessage;
    // Must follow parsing, when template values are already on the objects, so that defaults fill
    // gaps and replace nothing.
    map.applyObjectTypes(read);
    const std::vector<TiledObject>& placed = map.layers[0].objects;
    // A default file property resolves from the folder of the types file, kinds/, not from that of
    // the map.
    const std::string sheet = (dir.path() / "kinds/art/cow.png").lexically_normal().generic_string();
    struct Expected {
        std::string texture, sound, sheet;
        std::size_t count;
    };
    // One row per object, in the order placed. FromTemplate has the template's 3 properties plus
    // the default Sound, making 4. Lower gets nothing, because "cow" does not match the type
    // "Cow".
    const Expected expected[] = {{"cow.png", "moo", sheet, 3},
                                 {"mine.png", "moo", sheet, 3},
                                 {"../Engine/Assets/Characters/Cow.png", "moo", inLevels("sheets/cow.png"), 4},
                                 {"", "", "", 0}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].name);
        EXPECT_EQ(placed[i].getPropertyText("Texture"), expected[i].texture);
        EXPECT_EQ(placed[i].getPropertyText("Sound"), expected[i].sound);
        EXPECT_EQ(placed[i].getPropertyText("Sheet"), expected[i].sheet);
        EXPECT_EQ(placed[i].properties.size(), expected[i].count);
    }

    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {"[{\"name\": ", "is not valid JSON"}, {"{\"Cow\": []}", "is not a list of Tiled object types"},
             {"[{\"name\": \"Cow\", \"properties\": 3}]", "'properties' must be a list"}}) {
        SCOPED_TRACE(text);
        // The string is shared by all the cases, so a message left from the one before could
        // satisfy the checks below.
        problem.clear();
        EXPECT_TRUE(TiledReader::parseObjectTypesFile(dir.write("kinds/broken.json", text), problem).empty());
        EXPECT_NE(problem.find("kinds/broken.json"), std::string::npos) << problem;
        EXPECT_NE(problem.find(reason), std::string::npos) << problem;
    }
}

}
}
