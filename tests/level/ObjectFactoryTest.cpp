/*
 * Runs ObjectFactory::createObject on hand-made map objects and checks what comes out: the game
 * objects, their components, the colliders and drawables they register, and the textures they
 * load. The results are looked up by name in the GameObjectManager, because the tests use nothing
 * returned by the factory. Several tests then run one or two updates to pin the order in which an
 * object's components act, and some draw the layer and read pixels back to pin the draw order. The
 * managers are shared through getInstance(), so the fixture resets the game before each test and
 * adds the layer the recipes draw on.
 */
#include <gtest/gtest.h>

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenFixtures.hpp"
#include "gameplay/IconCmp.hpp"
#include "gameplay/PatchCmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "level/ObjectFactory.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "support/CapturedFailures.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loam {
namespace {

using Names = std::vector<std::string>;

/// A fresh game folder, the game window and an unsorted draw layer "Things".
class ObjectFactoryTest : public ::testing::Test {
protected:
    // The layer comes after the reset; the icon size test, which resets once more in its loop, has
    // to add it again too.
    void SetUp() override
    {
        test::resetGame();
        test::openGameWindow();
        RenderManager::getInstance().addLayer(kLayer.name, 0, false);
    }

    // Without properties the object names neither a texture nor a type, which is how the bare
    // patch is made.
    static TiledObject mapObject(const std::string& name, const std::string& type, int x, int y, int width,
        int height, std::vector<TiledProperty> properties = {})
    {
        TiledObject object;
        object.name = name;
        object.type = type;
        object.x = x;
        object.y = y;
        object.width = width;
        object.height = height;
        object.properties = std::move(properties);
        return object;
    }

    // No release follows the press, so the key still counts as down in later updates. The four
    // flags are the modifier keys.
    static void hold(sf::Keyboard::Key key)
    {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = sf::Event::KeyEvent {key, false, false, false, false};
        InputManager::getInstance().handleEvent(event);
    }

    // Fills both text and written, as a string property has them here, and leaves the number
    // empty.
    static TiledProperty text(const std::string& name, const std::string& value) { return {name, "string", value, value, std::nullopt}; }

    // Gives an empty pointer for an unknown id, which the dispatch test takes as proof that no
    // object was made.
    static std::shared_ptr<GameObject> find(const std::string& id)
    {
        return GameObjectManager::getInstance().getGameObject(id);
    }

    // Tests compare this with a count taken before creation, so they check the growth and not a
    // total.
    static std::size_t colliders() { return PhysicsManager::getInstance().getColliderCount(); }
    static std::size_t layerSize() { return RenderManager::getInstance().getLayerSize(kLayer.name); }

    // Finds all components of one type, in the object's own order, where getComponent hands back a
    // single one. The player has two boxes and a plant three icons. The cast yields null for other
    // types, which are passed over.
    template <typename Component>
    static std::vector<std::shared_ptr<Component>> componentsOf(const GameObject& object)
    {
        std::vector<std::shared_ptr<Component>> found;
        for (const auto& component : object.getComponents()) {
            if (auto typed = std::dynamic_pointer_cast<Component>(component))
                found.push_back(std::move(typed));
        }
        return found;
    }
    static std::vector<std::shared_ptr<BoxCollisionCmp>> boxesOf(const GameObject& object)
    {
        return componentsOf<BoxCollisionCmp>(object);
    }
    static std::vector<std::shared_ptr<IconCmp>> iconsOf(const GameObject& object) { return componentsOf<IconCmp>(object); }
    // Returns null when the object has no icon of that kind, so a left-out icon can be told from
    // one that is there.
    static std::shared_ptr<IconCmp> iconOf(const GameObject& object, int kind)
    {
        for (const auto& icon : iconsOf(object)) {
            if (icon->getKind() == kind)
                return icon;
        }
        return nullptr;
    }

    /// Draws the layer in the window's default view and reads the picture back.
    static sf::Image drawLayer()
    {
        sf::RenderWindow& window = RenderManager::getInstance().getWindow();
        // Puts world points and pixels on the same numbers, unless a camera sets its own view
        // during the draw.
        window.setView(window.getDefaultView());
        window.clear(sf::Color::Black);
        RenderManager::getInstance().draw();
        sf::Texture shot;
        // The texture must be at least as large as the window, or the copy in the next step does
        // not fit.
        shot.create(window.getSize().x, window.getSize().y);
        // Copies what has been drawn so far, so the window need not be displayed first.
        shot.update(window);
        return shot.copyToImage();
    }

    // The name must be the one SetUp registers, since drawables are counted and drawn under it.
    static inline const TiledLayer kLayer {"Things", "objectgroup", 0, 0, {}, {}};
    // googletest builds a new fixture for each test, so images added in one test come from that
    // test's own folder object.
    test::GameDir dir;
};

// An expectedType of -1 means that createObject must make no object at all.
struct DispatchCase {
    const char* type;
    const char* name;
    int expectedType;
};

// Case and spaces count: "player" and "Cow " make nothing. For a collider the object's name
// matters as well: "Trigger" becomes type 5, "Wall" type 0, while the map type "Trigger" is
// unknown.
TEST_F(ObjectFactoryTest, DispatchesOnTheExactTypeName)
{
    test::addIcons(dir);
    // None of these objects names a texture, so SFML's error stream is captured while they are
    // made.
    test::CaptureStream errors(sf::err());
    const std::vector<DispatchCase> cases = {
        {"Player", "Player", 3},
        {"Cow", "Cow1", 2},
        {"Collider", "Wall", 0},
        {"Collider", "Trigger", 5},
        {"Patch", "Bed", 0},
        {"player", "Lower", -1},
        {"Cow ", "Spaced", -1},
        {"Trigger", "Trigger2", -1},
        {"", "Nameless", -1},
    };
    for (const DispatchCase& c : cases) {
        ObjectFactory::createObject(mapObject(c.name, c.type, 10, 20, 32, 32), kLayer);
        const auto object = find(c.name);
        if (c.expectedType < 0) {
            EXPECT_FALSE(object) << c.type;
            continue;
        }
        // The checks below dereference the object, so a missing one must end the test here.
        ASSERT_TRUE(object) << c.type;
        // Each kind's number is fixed (ObjectType).
        EXPECT_EQ(static_cast<int>(object->getType()), c.expectedType) << c.name;
        EXPECT_EQ(object->getPosition(), sf::Vector2f(10.f, 20.f)) << c.name;
    }
}

// Both objects have the same map type; the name "Trigger" alone makes the second box a trigger.
// The boxes take the map's rectangle unchanged, and nothing is drawn for them.
TEST_F(ObjectFactoryTest, ColliderIsSolidUnlessItIsTheWaterTrigger)
{
    const std::size_t before = colliders();
    ObjectFactory::createObject(mapObject("Wall", "Collider", 10, 20, 30, 40), kLayer);
    ObjectFactory::createObject(mapObject("Trigger", "Collider", 50, 60, 70, 80), kLayer);
    EXPECT_EQ(colliders(), before + 2);

    EXPECT_EQ(test::componentNames(*find("Wall")), Names {"solid BoxCollisionCmp"});
    EXPECT_EQ(find("Wall")->getComponent<BoxCollisionCmp>()->getShape(), sf::FloatRect(10.f, 20.f, 30.f, 40.f));
    EXPECT_EQ(test::componentNames(*find("Trigger")), Names {"trigger BoxCollisionCmp"});
    EXPECT_EQ(find("Trigger")->getComponent<BoxCollisionCmp>()->getShape(), sf::FloatRect(50.f, 60.f, 70.f, 80.f));
    EXPECT_EQ(layerSize(), 0u);
}

// The sheet of 256 x 768 holds 32 x 32 frames in 8 columns and 24 rows. The map object's size of
// 33 x 47 is odd on purpose of the check below: it shows how halves are rounded.
TEST_F(ObjectFactoryTest, PlayerRecipe)
{
    const std::string sheet = dir.addImage("Farmer.png", 256, 768, sf::Color::Green);
    const std::size_t before = colliders();
    ObjectFactory::createObject(mapObject("Player", "Player", 100, 200, 33, 47, {text("Texture", sheet)}), kLayer);

    const auto player = find("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getType(), ObjectType::Player);
    EXPECT_EQ(player->getPlayerIndex(), 1);
    EXPECT_EQ(colliders(), before + 2);
    // The water bar and the sprite; the camera is the render manager's, not a layer's.
    EXPECT_EQ(layerSize(), 2u);

    const auto boxes = boxesOf(*player);
    ASSERT_EQ(boxes.size(), 2u);
    // Compares the two with each other, so the test does not depend on which box comes first.
    EXPECT_NE(boxes[0]->isTrigger(), boxes[1]->isTrigger()) << "one box is solid, the other a trigger";
    // Each box has half the map object's size in whole pixels: 33 / 2 gives 16 and 47 / 2 gives
    // 23.
    for (const auto& box : boxes)
        EXPECT_EQ(box->getShape(), sf::FloatRect(100.f, 200.f, 16.f, 23.f));

    const auto animation = player->getComponent<SpriteAnimationCmp>();
    EXPECT_EQ(animation->getSprite()->getTextureRect(), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(animation->getFrameCount(FarmerAnimation::WaterRight), 8);
    EXPECT_EQ(animation->getDrawOffset(), sf::Vector2f(0.f, 0.f));
    // The sorting point lies about 21.3 px below the farmer's position, inside the 32 px frame and
    // not at its lower edge.
    EXPECT_EQ(player->getSortOffset(), sf::Vector2f(0.f, 32.f / 1.5f));
    // Asking for the same file again must give the very texture the sprite uses, not a second
    // copy.
    EXPECT_EQ(AssetManager::getInstance().shareTexture("Player", sheet).get(), animation->getSprite()->getTexture());

    const auto camera = player->getComponent<CameraCmp>();
    const sf::Vector2f view = camera->getView().getSize();
    // The camera shows 0.42 of 960 x 540, which is 403.2 x 226.8 world units.
    EXPECT_FLOAT_EQ(view.x, 960.f * 0.42f);
    EXPECT_FLOAT_EQ(view.y, 540.f * 0.42f);
    // The frame is drawn in the farmer's view, centred on his 32 x 32 frame.
    camera->update(0.f);
    // The picture is dropped; the call is needed because drawing is what puts the camera's view on
    // the window.
    drawLayer();
    EXPECT_EQ(RenderManager::getInstance().getWindow().getView().getCenter(), sf::Vector2f(116.f, 216.f));
}

// The farmer's legs go first: his boxes, his can's bar and his sprite stand
// where he walked in the same update, and the tool he takes up holds him still
// only from his next update.
TEST_F(ObjectFactoryTest, WhatFollowsTheFarmerStandsWhereHeWalkedInTheSameUpdate)
{
    const std::string sheet = dir.addImage("Farmer.png", 256, 768, sf::Color::Green);
    ObjectFactory::createObject(mapObject("Player", "Player", 100, 200, 33, 47, {text("Texture", sheet)}), kLayer);
    const auto player = find("Player");
    ASSERT_TRUE(player);
    // The keys pressed below reach the farmer through these bindings, so they must be in place
    // before the first update.
    Game::bindActions();
    // Both keys are down before the first update, so walking and taking up the can fall into the
    // same one.
    hold(sf::Keyboard::D);
    hold(sf::Keyboard::Space);

    // Runs the farmer's components once. A follower that acted before his legs would still stand
    // at (100, 200) afterwards.
    GameObjectManager::getInstance().update(0.1f);
    const sf::Vector2f walked = player->getPosition();
    EXPECT_GT(walked.x, 100.f) << "the farmer did not walk in the update that took up the can";
    EXPECT_TRUE(toolBusy);
    // The 32 x 32 frame puts the boxes a third of it in from his position.
    for (const auto& box : boxesOf(*player))
        EXPECT_EQ(sf::Vector2f(box->getShape().left, box->getShape().top), walked + sf::Vector2f(10.f, 10.f));
    EXPECT_EQ(player->getComponent<WaterNotiCmp>()->getBackground().getPosition(), walked + sf::Vector2f(16.f, 8.f));
    EXPECT_EQ(player->getComponent<SpriteAnimationCmp>()->getSprite()->getPosition(), walked);

    // D is still held, so it is the can taken up in the update before that keeps him in place.
    GameObjectManager::getInstance().update(0.1f);
    EXPECT_EQ(player->getPosition(), walked) << "watering, he walked on";
}

// Only the name "Player" gets the full recipe. Another name still yields the two boxes and the
// water bar, but no sprite, camera or movement, and its player index is 0 instead of 1.
TEST_F(ObjectFactoryTest, APlayerOfAnotherNameGetsItsBodyAndOneWarning)
{
    const std::string sheet = dir.addImage("Farmer.png", 256, 768, sf::Color::Green);
    const std::size_t before = colliders();
    test::CapturedFailures errors;
    ObjectFactory::createObject(mapObject("Farmer2", "Player", 100, 200, 33, 47, {text("Texture", sheet)}), kLayer);

    const auto body = find("Farmer2");
    ASSERT_TRUE(body);
    EXPECT_EQ(test::componentNames(*body), (Names {"solid BoxCollisionCmp", "trigger BoxCollisionCmp", "WaterNotiCmp"}));
    EXPECT_EQ(body->getType(), ObjectType::Player);
    EXPECT_EQ(body->getPlayerIndex(), 0);
    EXPECT_EQ(colliders(), before + 2);
    // The water bar alone; the full recipe adds the sprite as a second drawable.
    EXPECT_EQ(layerSize(), 1u);

    // From here on this local hides the fixture's text() helper.
    const std::string text = errors.text();
    // Counting line ends shows that there is one warning, not one for each part left out.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("Farmer2"), std::string::npos) << text;
}

// Unlike the player's boxes, the cow's box is measured from a sheet frame. It still lies at (0, 0)
// although the cow stands at (300, 310), for no update has run yet.
TEST_F(ObjectFactoryTest, CowRecipe)
{
    const std::string sheet = dir.addImage("Cow.png", 256, 528, sf::Color::White);
    const std::size_t before = colliders();
    ObjectFactory::createObject(mapObject("Cow1", "Cow", 300, 310, 32, 32, {text("Texture", sheet)}), kLayer);

    const auto cow = find("Cow1");
    ASSERT_TRUE(cow);
    EXPECT_EQ(colliders(), before + 1);
    // The cow adds one drawable, its sprite.
    EXPECT_EQ(layerSize(), 1u);

    // 256 x 528 over 8 x 16 frames: 32 x 33, so the depth is 33 div 2.
    EXPECT_EQ(cow->getComponent<BoxCollisionCmp>()->getShape(), sf::FloatRect(0.f, 0.f, 32.f, 33.f));
    EXPECT_EQ(cow->getSortOffset(), sf::Vector2f(0.f, 16.f));
    const auto animation = cow->getComponent<SpriteAnimationCmp>();
    EXPECT_EQ(animation->getAnimation(), CowAnimation::StandRight);
    EXPECT_EQ(animation->getFrameCount(CowAnimation::DozeLeft), 6);
    EXPECT_EQ(animation->getDrawOffset(), sf::Vector2f(-8.f, -8.f));
    // The texture is shared by file, so asking under the cow's name finds the one its sprite
    // already shows.
    EXPECT_EQ(AssetManager::getInstance().shareTexture("Cow1", sheet).get(), animation->getSprite()->getTexture());
}

// A herd holds one sheet. The objects' names are no texture keys, so an object named like a
// tileset leaves the tileset's texture as it was.
TEST_F(ObjectFactoryTest, ObjectsNamingOneFileShareOneTexture)
{
    AssetManager& assets = AssetManager::getInstance();
    // Loaded under the key "terrain", the name that one of the cows below also bears.
    assets.loadTexture("terrain", dir.addImage("terrain.png", 32, 16, sf::Color::Blue));
    const std::string sheet = dir.addImage("Cow.png", 256, 512, sf::Color::White);
    const std::string calf = dir.addImage("Calf.png", 128, 256, sf::Color::Yellow);
    ObjectFactory::createObject(mapObject("Cow1", "Cow", 0, 0, 32, 32, {text("Texture", sheet)}), kLayer);
    // This path has an extra "./" in it, so the two spellings must be brought to one form before
    // they can share a texture.
    ObjectFactory::createObject(
        mapObject("terrain", "Cow", 40, 0, 32, 32, {text("Texture", "../Engine/Assets/./Cow.png")}), kLayer);
    ObjectFactory::createObject(mapObject("Calf", "Cow", 80, 0, 32, 32, {text("Texture", calf)}), kLayer);

    // Hands back the raw pointer, so the comparisons below test for the same texture and not for
    // equal pictures.
    const auto textureOf = [](const std::string& id) {
        return find(id)->getComponent<SpriteAnimationCmp>()->getSprite()->getTexture();
    };
    // Two sheets that both failed to load would give equal null pointers, so the comparison below
    // proves something only after this check.
    ASSERT_NE(textureOf("Cow1"), nullptr);
    EXPECT_EQ(textureOf("terrain"), textureOf("Cow1"));
    ASSERT_NE(textureOf("Calf"), nullptr);
    EXPECT_NE(textureOf("Calf"), textureOf("Cow1"));
    // The tileset's and one for each of the two files.
    EXPECT_EQ(assets.size(), 3u);
    ASSERT_TRUE(assets.getTexture("terrain"));
    // The size tells the pictures apart: 32 x 16 is the tileset, while the cow sheet is 256 x 512.
    EXPECT_EQ(assets.getTexture("terrain")->getSize(), sf::Vector2u(32, 16));
    EXPECT_FALSE(assets.getTexture("Cow1"));
}

// A failed load is not remembered as done: the second cow names the same file and gets its own
// message, with its own name in it.
TEST_F(ObjectFactoryTest, ASheetThatDoesNotLoadIsToldForEachObjectUnderItsName)
{
    // The game's message goes to std::cout and SFML's own to sf::err, so each stream is captured.
    // The comparison below covers the whole of std::cout.
    test::CaptureStream out(std::cout);
    test::CaptureStream errors(sf::err());
    for (const char* name : {"CowA", "CowB"})
        ObjectFactory::createObject(mapObject(name, "Cow", 0, 0, 32, 32, {text("Texture", "../Engine/Assets/gone.png")}), kLayer);

    EXPECT_EQ(out.text(), "Fehler beim Laden der Textur CowA aus der Datei ../Engine/Assets/gone.png\n"
                          "Fehler beim Laden der Textur CowB aus der Datei ../Engine/Assets/gone.png\n");
    // A failed load leaves no entry behind, not even an empty one.
    EXPECT_EQ(AssetManager::getInstance().size(), 0u);
    // The cow still has its animation component and sprite, only without a texture.
    EXPECT_EQ(find("CowB")->getComponent<SpriteAnimationCmp>()->getSprite()->getTexture(), nullptr);
}

// The cow's legs go before its mind and its looks after: the arrival its
// steering reports (at once, for a trip with nowhere to go) is taken in the
// same update, which shows the cow grazing.
TEST_F(ObjectFactoryTest, ACowTakesItsArrivalInTheUpdateItsLegsReportItAndShowsItGrazing)
{
    const std::string sheet = dir.addImage("Cow.png", 256, 528, sf::Color::White);
    ObjectFactory::createObject(mapObject("Cow1", "Cow", 300, 310, 32, 32, {text("Texture", sheet)}), kLayer);
    const auto cow = find("Cow1");
    ASSERT_TRUE(cow);
    const auto ai = cow->getComponent<CowAICmp>();
    // With no time left to wait, the first update already sends the cow walking.
    ai->waitTime = 0.f;

    GameObjectManager::getInstance().update(0.1f);
    EXPECT_EQ(ai->state, CowAICmp::Walking);
    // In this update the steering reports the arrival and the cow's mind, running after it, takes
    // it and turns to eating.
    GameObjectManager::getInstance().update(0.1f);
    EXPECT_EQ(ai->state, CowAICmp::Eating);
    // Taking the arrival also clears it. If the mind ran before the legs, the flag would still be
    // set here.
    EXPECT_FALSE(cow->getComponent<SteeringCmp>()->isArrived()) << "the arrival was left for the next update";
    // Grazing is the sheet's sixth row of 33 px frames.
    EXPECT_EQ(cow->getComponent<SpriteAnimationCmp>()->getSprite()->getTextureRect().top, 5 * 33);
}

// The plants are named by the Type property and a number from 0, here Rose0 to Rose3, while the
// patch keeps its map name.
TEST_F(ObjectFactoryTest, PatchMakesFourPlantsNamedAfterItsTypeAndPlacesThem)
{
    test::addIcons(dir);
    const std::string sheet = dir.addImage("Rose.png", 224, 416, sf::Color::Red);
    const std::size_t before = colliders();
    ObjectFactory::createObject(
        mapObject("RoseBed", "Patch", 300, 400, 64, 64, {text("Texture", sheet), text("Type", "Rose")}), kLayer);

    const auto patch = find("RoseBed");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->getComponent<BoxCollisionCmp>()->getShape(), sf::FloatRect(300.f, 400.f, 64.f, 64.f));
    EXPECT_EQ(patch->getComponent<PatchCmp>()->getArea(), sf::FloatRect(300.f, 400.f, 64.f, 64.f));
    // The patch and its four plants have five boxes between them, yet the collider count rises by
    // four.
    EXPECT_EQ(colliders(), before + 4);
    // Four plants with a sprite and three icons each make 16; the patch itself draws nothing.
    EXPECT_EQ(layerSize(), 16u);
    ASSERT_TRUE(AssetManager::getInstance().shareTexture("RoseBed", sheet));

    const auto& plants = patch->getComponent<PatchCmp>()->getPlants();
    ASSERT_EQ(plants.size(), 4u);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        // The patch holds its plants weakly, so a lock that succeeds shows that the plant is alive
        // elsewhere.
        const auto plant = plants[index].lock();
        ASSERT_TRUE(plant);
        EXPECT_EQ(plant->getId(), "Rose" + std::to_string(index));
        EXPECT_EQ(find(plant->getId()), plant);
        EXPECT_EQ(plant->getType(), ObjectType::Plant);
        // All four start on one spot, 16 px right of and below the patch's corner at (300, 400).
        EXPECT_EQ(plant->getPosition(), sf::Vector2f(316.f, 416.f));
    }
}

// Frames of 32 x 32 divide this sheet into 7 columns and 13 rows. The offsets follow from the
// frame: its middle is (16, 16), and the sorting point lies at its lower edge.
TEST_F(ObjectFactoryTest, PlantRecipeOnA224By416Sheet)
{
    test::addIcons(dir);
    const std::string sheet = dir.addImage("Rose.png", 224, 416, sf::Color::Red);
    ObjectFactory::createObject(
        mapObject("RoseBed", "Patch", 300, 400, 64, 64, {text("Texture", sheet), text("Type", "Rose")}), kLayer);
    const auto plant = find("Rose2");
    ASSERT_TRUE(plant);

    // The box has the frame's size but still lies at (0, 0), since no update has run.
    EXPECT_EQ(plant->getComponent<BoxCollisionCmp>()->getShape(), sf::FloatRect(0.f, 0.f, 32.f, 32.f));
    EXPECT_EQ(plant->getCenterOffset(), sf::Vector2f(16.f, 16.f));
    EXPECT_EQ(plant->getSortOffset(), sf::Vector2f(0.f, 32.f));
    // It starts standing, the sheet's first row.
    EXPECT_EQ(plant->getComponent<SpriteAnimationCmp>()->getAnimation(), PlantAnimation::Stand);
    EXPECT_EQ(plant->getComponent<SpriteAnimationCmp>()->getSprite()->getTextureRect(), sf::IntRect(0, 0, 32, 32));

    // The mind's starting values, read before any update can change them.
    const auto ai = plant->getComponent<PlantAICmp>();
    EXPECT_EQ(ai->state, PlantAICmp::Wandering);
    EXPECT_EQ(ai->waitTime, 3.f);
    EXPECT_EQ(ai->target, sf::Vector2f(0.f, 0.f));

    // Each icon shows its best level, the top row of its own sheet.
    for (const auto& [kind, key] : {std::pair(IconCmp::Sanity, TextureKey::SanityIcon),
             std::pair(IconCmp::Water, TextureKey::WaterIcon), std::pair(IconCmp::Heart, TextureKey::HeartIcon)}) {
        SCOPED_TRACE(key);
        const auto icon = iconOf(*plant, kind);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getSprite()->getTextureRect(), sf::IntRect(0, 0, 16, 16));
        EXPECT_EQ(icon->getSprite()->getTexture(), AssetManager::getInstance().getTexture(key).get());
    }
    // The loop would not notice an icon too many, so the number is checked as well.
    EXPECT_EQ(iconsOf(*plant).size(), 3u);
}

// Where the player sees the icons, on a plant's frame of either size: each at half its 16 px, the
// sanity on the plant's head, the water at its left side and the heart below it, none wider
// than the frame.
TEST_F(ObjectFactoryTest, APlantsIconsSitOnItsFrameWhateverItsSize)
{
    // Once is enough for both rounds: the images lie in the fixture's folder, not in the managers
    // that are reset below.
    test::addIcons(dir);
    for (const unsigned frame : {32u, 64u}) {
        SCOPED_TRACE(std::to_string(frame) + " px frames");
        // Both rounds use the names RoseBed and Rose0, so the first round's objects must be gone
        // before the second. The reset also takes away the layer, which is added anew.
        test::resetGame();
        RenderManager::getInstance().addLayer(kLayer.name, 0, false);
        // The frame size is part of the file name, so the rounds use different files. At 7 columns
        // and 13 rows, 64 px frames need 448 x 832.
        const std::string sheet = dir.addImage("Rose" + std::to_string(frame) + ".png",
            ObjectFactory::kPlantSheetColumns * frame, ObjectFactory::kPlantSheetRows * frame, sf::Color::Red);
        ObjectFactory::createObject(
            mapObject("RoseBed", "Patch", 300, 400, 64, 64, {text("Texture", sheet), text("Type", "Rose")}), kLayer);
        const auto plant = find("Rose0");
        ASSERT_TRUE(plant);
        // Moves sprites and icons to their places without letting time pass.
        GameObjectManager::getInstance().update(0.f);

        const sf::FloatRect body = plant->getComponent<SpriteAnimationCmp>()->getSprite()->getGlobalBounds();
        ASSERT_EQ(body.width, static_cast<float>(frame));
        // A missing icon gives an empty rectangle, so it fails the size checks below instead of
        // being dereferenced.
        const auto seen = [&](int kind) {
            const auto icon = iconOf(*plant, kind);
            return icon ? icon->getSprite()->getGlobalBounds() : sf::FloatRect();
        };
        const sf::FloatRect sanity = seen(IconCmp::Sanity);
        const sf::FloatRect water = seen(IconCmp::Water);
        const sf::FloatRect heart = seen(IconCmp::Heart);
        for (const sf::FloatRect& icon : {sanity, water, heart}) {
            EXPECT_EQ(icon.width, 8.f);
            EXPECT_EQ(icon.height, 8.f);
            EXPECT_GE(icon.left, body.left);
            EXPECT_LE(icon.left + icon.width, body.left + body.width);
        }
        // With the next check this makes the icon straddle the frame's upper edge: it begins above
        // the edge and ends below it.
        EXPECT_LT(sanity.top, body.top) << "the sanity icon is not over the plant's head";
        EXPECT_GT(sanity.top + sanity.height, body.top) << "the sanity icon floats clear of the plant";
        // On a 32 px frame the icon must begin more than 8 px in, on a 64 px frame more than 16
        // px.
        EXPECT_GT(sanity.left, body.left + body.width / 4.f) << "the sanity icon is not over the head's middle";
        // Water and heart share the frame's left edge and must lie wholly in its lower two thirds.
        for (const sf::FloatRect& side : {water, heart}) {
            EXPECT_EQ(side.left, body.left);
            EXPECT_GT(side.top, body.top + body.height / 3.f);
            EXPECT_LE(side.top + side.height, body.top + body.height);
        }
        EXPECT_GT(heart.top, water.top) << "the heart is not below the water";
    }
}

// A plant's needs go before its mind and its icons: in the update that takes
// its sanity to 50 it stops to warn, and its icons show the levels reached.
TEST_F(ObjectFactoryTest, APlantWarnsAndShowsItsLevelsInTheUpdateItsNeedsReachThem)
{
    test::addIcons(dir);
    const std::string sheet = dir.addImage("Rose.png", 224, 416, sf::Color::Red);
    ObjectFactory::createObject(
        mapObject("RoseBed", "Patch", 300, 400, 64, 64, {text("Texture", sheet), text("Type", "Rose")}), kLayer);
    const auto plant = find("Rose0");
    ASSERT_TRUE(plant);
    const auto needs = plant->getComponent<PlantCmp>();
    // Half a point above the warning level, so the half second below is enough to cross it. Water
    // is set low to give its icon a different row.
    needs->sanity = 50.5f;
    needs->water = 10.f;

    GameObjectManager::getInstance().update(0.5f);
    // These two bounds guard the icon checks: if the needs fell at another rate and left the range
    // from 40 to 50, the test would stop here and not blame the icon.
    ASSERT_LE(needs->sanity, 50.f);
    ASSERT_GT(needs->sanity, 40.f);
    EXPECT_EQ(plant->getComponent<PlantAICmp>()->state, PlantAICmp::Warning);
    // The icon sheets' 16 px rows run from the best level at the top to the worst.
    EXPECT_EQ(iconOf(*plant, IconCmp::Sanity)->getSprite()->getTextureRect().top, 2 * 16);
    // Row 4, counted from 0, is the last of the five rows in a 16 x 80 icon sheet.
    EXPECT_EQ(iconOf(*plant, IconCmp::Water)->getSprite()->getTextureRect().top, 4 * 16);
}

// Each icon and the plant has its own colour, so a single pixel tells which of them was drawn last
// at that point.
TEST_F(ObjectFactoryTest, APlantIsDrawnUnderItsIconsHeartOverWater)
{
    test::addIcons(dir, sf::Color::Blue, sf::Color::Cyan, sf::Color::White);
    const std::string sheet = dir.addImage("Rose.png", 224, 416, sf::Color::Red);
    ObjectFactory::createObject(
        mapObject("RoseBed", "Patch", 100, 100, 64, 64, {text("Texture", sheet), text("Type", "Rose")}), kLayer);
    GameObjectManager::getInstance().update(0.f);

    // Every plant stands at (116, 116); its 32 px sprite lies under all three 8 px icons.
    const sf::Image picture = drawLayer();
    // There is no player and so no camera here, and world points are pixels. The sprite covers 116
    // to 148 both ways, and this point in it is free of icons.
    EXPECT_EQ(picture.getPixel(120, 120), sf::Color::Red);
    EXPECT_EQ(picture.getPixel(130, 116), sf::Color::Blue);
    // Taken four pixels above the heart's point below, where the water icon still shows.
    EXPECT_EQ(picture.getPixel(119, 133), sf::Color::Cyan);
    EXPECT_EQ(picture.getPixel(119, 137), sf::Color::White);
}

// The bar stands at (116, 208), 16 px right of and 8 px below the farmer, within his 32 px frame.
// The sprite is drawn later and hides it.
TEST_F(ObjectFactoryTest, ThePlayersCameraViewHoldsForTheBarAndTheSpriteCoversTheBar)
{
    const std::string sheet = dir.addImage("Farmer.png", 256, 768, sf::Color::Green);
    ObjectFactory::createObject(mapObject("Player", "Player", 100, 200, 33, 47, {text("Texture", sheet)}), kLayer);
    GameObjectManager::getInstance().update(0.f);

    const sf::Image picture = drawLayer();
    const sf::View& view = find("Player")->getComponent<CameraCmp>()->getView();
    // Turns a world point on the bar into the pixel where the camera shows it. In a 960 x 540
    // window that is near (489, 253), far from (120, 209).
    const sf::Vector2i onBar = RenderManager::getInstance().getWindow().mapCoordsToPixel(sf::Vector2f(120.f, 209.f), view);
    EXPECT_EQ(picture.getPixel(onBar.x, onBar.y), sf::Color::Green);
    // A bar drawn in the default view would show at this pixel. Black means that it went through
    // the camera's view like the sprite.
    EXPECT_EQ(picture.getPixel(120, 209), sf::Color::Black);
}

// With no Type the names are the bare numbers. With no sheet there is no frame to measure, so each
// plant's box has no size.
TEST_F(ObjectFactoryTest, APatchWithoutTextureOrTypeStillMakesItsPlants)
{
    test::addIcons(dir);
    test::CaptureStream errors(sf::err());
    ObjectFactory::createObject(mapObject("Bare", "Patch", 0, 0, 64, 64), kLayer);

    for (const char* id : {"0", "1", "2", "3"}) {
        const auto plant = find(id);
        ASSERT_TRUE(plant) << id;
        EXPECT_EQ(plant->getComponent<BoxCollisionCmp>()->getShape(), sf::FloatRect(0.f, 0.f, 0.f, 0.f));
        // Only the picture is missing: the plant still has its needs, its mind and its icons.
        EXPECT_TRUE(plant->getComponent<PlantCmp>());
        EXPECT_TRUE(plant->getComponent<PlantAICmp>());
        EXPECT_EQ(iconsOf(*plant).size(), 3u);
        // The line end after the id is part of the search, so the message must end with this
        // plant's name.
        EXPECT_NE(errors.text().find(std::string("Could not initialize component of object ") + id + "\n"),
            std::string::npos);
    }
}

// Two of the three icon files are added and the sanity icon's is not. The plants must still be
// made, with the other two icons in place.
TEST_F(ObjectFactoryTest, AnIconThatCannotLoadIsLeftOutOfEveryPlant)
{
    dir.addImage("Thornpop/WaterIcon.png", 16, 80, sf::Color::Cyan);
    dir.addImage("Thornpop/HeartIcon.png", 16, 80, sf::Color::White);
    const std::string sheet = dir.addImage("Rose.png", 224, 416, sf::Color::Red);
    test::CaptureStream out(std::cout);
    test::CaptureStream errors(sf::err());
    ObjectFactory::createObject(
        mapObject("RoseBed", "Patch", 0, 0, 64, 64, {text("Texture", sheet), text("Type", "Rose")}), kLayer);

    const auto plant = find("Rose3");
    ASSERT_TRUE(plant);
    EXPECT_EQ(iconsOf(*plant).size(), 2u);
    EXPECT_FALSE(iconOf(*plant, IconCmp::Sanity));
    EXPECT_TRUE(iconOf(*plant, IconCmp::Water));
    EXPECT_TRUE(iconOf(*plant, IconCmp::Heart));

    // The message names the texture's key, not the plant, so the four reports read alike and must
    // be counted.
    const std::string line = "Fehler beim Laden der Textur SanityIcon aus der Datei ../Engine/Assets/Thornpop/Sanity.png\n";
    std::size_t reports = 0;
    // Each search starts one character after the last find, which steps past that find and ends
    // when none is left.
    for (std::size_t at = out.text().find(line); at != std::string::npos; at = out.text().find(line, at + 1))
        ++reports;
    // One report for each of the four plants: a failed load is tried again for the next one.
    EXPECT_EQ(reports, 4u);
}

}
}
