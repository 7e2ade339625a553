/*
 * Builds game objects from a map's objects: the player, cows, colliders, and patches with their
 * plants. createObject picks the builder by the object's type, and each builder follows one
 * pattern: start an object, add its components, hand colliders to the PhysicsManager and drawn
 * parts to the map layer's draw layer, then finish it. Sizes and offsets are taken from the
 * sprite's current frame, so a sprite must be initialised before anything is measured by it. The
 * draw layers are addressed by the map layer's name and have to be made beforehand.
 */
#include "level/ObjectFactory.hpp"

#include "app/AssetManager.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/GardenRules.hpp"
#include "gameplay/IconCmp.hpp"
#include "gameplay/PatchCmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/ToolCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "level/LevelTuning.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/SteeringCmp.hpp"
#include "platform/GameFolder.hpp"
#include "platform/ReportFailure.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <string>
#include <utility>
#include <vector>

namespace loam {
namespace {

using AnimationTable = std::vector<std::pair<int, int>>;

// Pairs each animation key with its number of frames. The farmer's sheet is set up with 8 columns
// in createPlayer, so 8 is the most a row can hold.
AnimationTable playerAnimations()
{
    using namespace FarmerAnimation;
    AnimationTable table {{IdleDown, 8}, {IdleUp, 8}, {IdleLeft, 8}, {IdleRight, 8}, {WalkDown, 8}, {WalkUp, 8},
        {WalkRight, 8}, {WalkLeft, 8}};
    // The spare keys run up to and including LastSpare and are registered like the named ones.
    for (int key = FirstSpare; key <= LastSpare; ++key)
        table.emplace_back(key, 8);
    for (const int key : {AxeDown, AxeUp, AxeLeft, AxeRight, WaterDown, WaterUp, WaterLeft, WaterRight})
        table.emplace_back(key, 8);
    return table;
}

AnimationTable cowAnimations()
{
    using namespace CowAnimation;
    return {{LieRight, 3}, {WalkRight, 8}, {TrotRight, 7}, {BlinkRight, 3}, {StandRight, 4}, {GrazeRight, 7},
        {MooRight, 4}, {DozeRight, 6}, {LieLeft, 3}, {WalkLeft, 8}, {TrotLeft, 7}, {BlinkLeft, 3}, {StandLeft, 4},
        {GrazeLeft, 7}, {MooLeft, 4}, {DozeLeft, 6}};
}

AnimationTable plantAnimations()
{
    using namespace PlantAnimation;
    return {{Stand, 4}, {Blink, 4}, {LookAbout, 4}, {Hop, 6}, {Waddle, 6}, {Bounce, 6}, {Warning, 4},
        {WarningSteam, 4}, {WarningFrown, 4}, {Swell, 7}, {SwellOtherWay, 7}, {Flash, 2}, {Blast, 6}};
}

AnimationTable iconAnimations()
{
    using namespace IconAnimation;
    return {{Best, 1}, {Good, 1}, {Middle, 1}, {Poor, 1}, {Worst, 1}};
}


// What sets one plant icon apart: the cache key its picture is shared under, the file it is loaded
// from, and the kind that decides its place in makeIcon.
struct IconRecipe {
    std::string_view key;
    std::string file;
    int kind;
};

// Drawn and listed in this order.
const IconRecipe kIcons[] = {
    {ObjectFactory::kIconTextureKeys[0], GameFolder::asset("Thornpop/Sanity.png"), IconCmp::Sanity},
    {ObjectFactory::kIconTextureKeys[1], GameFolder::asset("Thornpop/WaterIcon.png"), IconCmp::Water},
    {ObjectFactory::kIconTextureKeys[2], GameFolder::asset("Thornpop/HeartIcon.png"), IconCmp::Heart},
};

// Gives the object the map's name as its id and the map's position. Nothing else knows of it until
// finish adds it to the GameObjectManager.
std::shared_ptr<GameObject> startObject(const TiledObject& object)
{
    auto gameObject = std::make_shared<GameObject>(object.name);
    gameObject->setPosition(static_cast<float>(object.x), static_cast<float>(object.y));
    return gameObject;
}

/// The picture the object's "Texture" property names, shared with every object naming the same
/// file: a herd of cows holds one sheet; empty when the property is missing or empty.
std::weak_ptr<sf::Texture> readTexture(const TiledObject& object)
{
    // Weak, so this handle alone does not keep the picture loaded. Should "Texture" appear twice,
    // the later non-empty one is used.
    std::weak_ptr<sf::Texture> texture;
    for (const TiledProperty& property : object.properties) {
        if (property.name == "Texture" && !property.text.empty())
            texture = AssetManager::getInstance().shareTexture(object.name, property.text);
    }
    return texture;
}

// The size of one frame, read from the sprite as it stands. Callers run the animation's init first
// and build boxes and sort offsets from the result.
sf::IntRect frameOf(const SpriteAnimationCmp& animation)
{
    return animation.getSprite()->getTextureRect();
}

void addToLayer(const TiledLayer& layer, const std::shared_ptr<IRenderComponent>& component)
{
    RenderManager::getInstance().addToLayer(layer.name, component);
}

void registerCollider(const std::shared_ptr<BoxCollisionCmp>& collider)
{
    PhysicsManager::getInstance().addCollider(collider);
}

// The closing step of every builder: init runs when all components are on the object, and only
// then does the manager get it.
void finish(const std::shared_ptr<GameObject>& gameObject)
{
    gameObject->init();
    GameObjectManager::getInstance().addGameObject(gameObject);
}

// Gives an empty pointer when the picture cannot be loaded; createPlant then leaves that icon out
// and the plant still works without it.
std::shared_ptr<IconCmp> makeIcon(GameObject& plant, const IconRecipe& recipe, float frameWidth)
{
    AssetManager& assets = AssetManager::getInstance();
    const std::string key(recipe.key);
    // Loaded for the first plant and found in the cache by the later ones. After a failed load the
    // next plant finds no texture and asks for it again.
    if (!assets.getTexture(key))
        assets.loadTexture(key, recipe.file);
    const auto texture = assets.getTexture(key);
    if (!texture)
        return {};

    auto icon = std::make_shared<IconCmp>(
        plant, RenderManager::getInstance().getWindow(), texture, 1, 5, false, 1.f, recipe.kind);
    icon->addAnimations(iconAnimations());
    // Only the heart's offset is divided in double; at some widths (32 among
    // them) the others would land one float step away if they were too.
    switch (recipe.kind) {
    // For a frame 32 wide the sanity icon sits at about (11, -3), the water icon at (0, 14.5) and
    // the heart at (0, 21.3).
    case IconCmp::Sanity:
        icon->setOffset(sf::Vector2f(frameWidth / 2.9f, -3.f));
        break;
    case IconCmp::Water:
        icon->setOffset(sf::Vector2f(0.f, frameWidth / 2.2f));
        break;
    default:
        icon->setOffset(sf::Vector2f(0.f, static_cast<float>(frameWidth / 1.5)));
        break;
    }
    icon->getSprite()->setScale(0.5f, 0.5f);
    icon->setAnimation(IconAnimation::Best);
    return icon;
}

}

// Names the types whose builders call readTexture; the two must be changed together. Colliders
// have no picture.
bool ObjectFactory::readsTexture(std::string_view type)
{
    return type == kPlayerType || type == kPatchType || type == kCowType;
}

bool ObjectFactory::isFarmer(const TiledObject& object)
{
    return object.type == kPlayerType && object.name == kPlayerId;
}

bool ObjectFactory::isWaterTrigger(const TiledObject& object)
{
    return object.type == kColliderType && object.name == "Trigger";
}

// The index follows the type directly, so type "Rose" and index 2 give "Rose2". createPatch counts
// from 0.
std::string ObjectFactory::plantId(const std::string& plantType, int index)
{
    return plantType + std::to_string(index);
}

// An object whose type is none of these four makes nothing and is not reported.
void ObjectFactory::createObject(const TiledObject& object, const TiledLayer& layer)
{
    if (object.type == kPlayerType)
        createPlayer(object, layer);
    if (object.type == kPatchType)
        createPatch(object, layer);
    if (object.type == kColliderType)
        createCollider(object);
    if (object.type == kCowType)
        createCow(object, layer);
}

// Builds a body, a trigger and a water bar for every object of the player type, and adds sprite,
// camera, movement and tool only for the farmer. `animation` stays null for the others, which is
// what the later steps test.
void ObjectFactory::createPlayer(const TiledObject& object, const TiledLayer& layer)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    const auto player = startObject(object);
    player->setType(ObjectType::Player);
    const auto texture = readTexture(object);

    // Only the object named "Player" is the farmer: the play state finds him
    // by that id. Any other gets his body but no sprite, camera or controls.
    std::shared_ptr<SpriteAnimationCmp> animation;
    if (isFarmer(object)) {
        player->setPlayerIndex(1);
        animation = std::make_shared<SpriteAnimationCmp>(*player, window, 8, 24, false, 16.f, texture);
        animation->addAnimations(playerAnimations());
        RenderManager::getInstance().setOutlined(animation);

        // Half the design space, whatever the window: every window shows the same world area.
        auto camera = std::make_shared<CameraCmp>(*player, window,
            sf::Vector2f(static_cast<float>(DesignSpace::width) * 0.5f, static_cast<float>(DesignSpace::height) * 0.5f));
        camera->setTarget(player);
        player->addComponent(camera);
        RenderManager::getInstance().setCamera(camera);

        player->addComponent(std::make_shared<MoveCmp>(*player, GardenRules::kFarmerSpeed));
        player->addComponent(std::make_shared<ToolCmp>(*player));
    } else {
        reportFailure("Object '" + object.name + "'",
            "of type Player but not named Player, so it gets no sprite, camera, movement or tool");
    }

    // Half the object's size each way, starting at its position: an object of 32 x 32 gets a body
    // of 16 x 16.
    const sf::FloatRect body(player->getPosition().x, player->getPosition().y, static_cast<float>(object.width / 2),
        static_cast<float>(object.height / 2));
    // Two boxes over the same area: the last argument makes the second a trigger, while the first
    // is solid.
    const auto solid = std::make_shared<BoxCollisionCmp>(*player, body, false);
    player->addComponent(solid);
    const auto trigger = std::make_shared<BoxCollisionCmp>(*player, body, true);
    player->addComponent(trigger);

    const auto waterBar = std::make_shared<WaterNotiCmp>(*player, window, 5, 5, sf::Vector2f(16.f, 8.f));
    addToLayer(layer, waterBar);
    player->addComponent(waterBar);

    registerCollider(solid);
    registerCollider(trigger);

    if (animation) {
        animation->init();
        addToLayer(layer, animation);
        player->addComponent(animation);
        player->setSortOffset(sf::Vector2f(0.f, static_cast<float>(frameOf(*animation).height) / 1.5f));
    }

    finish(player);
}

// Builds a cow with steering, behaviour, a sprite and a trigger box as large as one frame. The box
// is a trigger, so it is not a solid body.
void ObjectFactory::createCow(const TiledObject& object, const TiledLayer& layer)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    const auto cow = startObject(object);
    cow->setType(ObjectType::Cow);
    const auto texture = readTexture(object);

    const auto animation = std::make_shared<SpriteAnimationCmp>(*cow, window, 8, 16, false, 4.f, texture);
    animation->addAnimations(cowAnimations());
    // Half a walk-grid cell up and to the left of the point its steering moves.
    constexpr float halfCell = GardenRules::kWalkCellSize / 2.f;
    animation->setDrawOffset(sf::Vector2f(-halfCell, -halfCell));
    cow->addComponent(std::make_shared<SteeringCmp>(*cow, GardenRules::kWalkCellSize));
    cow->addComponent(std::make_shared<CowAICmp>(*cow));

    animation->init();
    const sf::IntRect frame = frameOf(*animation);
    const auto box = std::make_shared<BoxCollisionCmp>(*cow,
        sf::FloatRect(0.f, 0.f, static_cast<float>(frame.width), static_cast<float>(frame.height)), true);
    // Whole-number halving: a frame 33 high gives an offset of 16.
    cow->setSortOffset(sf::Vector2f(0.f, static_cast<float>(frame.height / 2)));
    cow->addComponent(box);
    registerCollider(box);

    animation->init();
    addToLayer(layer, animation);
    cow->addComponent(animation);

    finish(cow);
}

// Covers the object's full size, unlike the player's body. A water trigger gets a trigger box and
// its own object type; any other collider is solid and keeps the type it started with.
void ObjectFactory::createCollider(const TiledObject& object)
{
    const auto collider = startObject(object);
    const sf::FloatRect rect(collider->getPosition().x, collider->getPosition().y, static_cast<float>(object.width),
        static_cast<float>(object.height));

    const bool waterTrigger = isWaterTrigger(object);
    const auto box = std::make_shared<BoxCollisionCmp>(*collider, rect, waterTrigger);
    collider->addComponent(box);
    registerCollider(box);
    if (waterTrigger)
        collider->setType(ObjectType::WaterTrigger);

    finish(collider);
}

// Makes the bed's plants first and finishes the patch last, so the plants are already initialised
// and in the GameObjectManager when the patch joins them. One sheet, read from the patch, serves
// all its plants.
void ObjectFactory::createPatch(const TiledObject& object, const TiledLayer& layer)
{
    const auto patch = startObject(object);

    const std::weak_ptr<sf::Texture> texture = readTexture(object);
    // Without a "Type" property the plants are named by their index alone.
    std::string plantType;
    for (const TiledProperty& property : object.properties) {
        if (property.name == "Type")
            plantType = property.text;
    }

    const sf::FloatRect area(static_cast<float>(object.x), static_cast<float>(object.y),
        static_cast<float>(object.width), static_cast<float>(object.height));
    const auto bed = std::make_shared<PatchCmp>(*patch, area);
    // percentOf answers 100 for a property that is missing or out of range, so a patch that sets
    // nothing starts its plants full.
    const double startWater = LevelTuning::percentOf(object.getProperty(LevelTuning::kStartWater), LevelTuning::kStart);
    const double startHeart = LevelTuning::percentOf(object.getProperty(LevelTuning::kStartHeart), LevelTuning::kStart);
    for (int index = 0; index < kPlantsPerPatch; ++index) {
        const auto plant = createPlant(layer, index, patch, plantType, texture);
        // Set after createPlant has run the plant's init, so these start values are the ones that
        // stand. With a refillValue of 80, a startWater of 50 gives 40.
        if (const auto needs = plant->getComponent<PlantCmp>()) {
            needs->water = static_cast<float>(needs->refillValue * startWater / 100.0);
            needs->heart = static_cast<float>(needs->refillValue * startHeart / 100.0);
        }
        bed->addPlant(plant);
    }

    patch->addComponent(std::make_shared<BoxCollisionCmp>(*patch,
        sf::FloatRect(patch->getPosition().x, patch->getPosition().y, static_cast<float>(object.width),
            static_cast<float>(object.height)),
        true));
    patch->addComponent(bed);

    finish(patch);
}

// Builds and finishes one plant, then returns it so that createPatch can set its start values and
// add it to the bed. The plant's behaviour is given the patch it stands in.
std::shared_ptr<GameObject> ObjectFactory::createPlant(const TiledLayer& layer, int index,
    const std::shared_ptr<GameObject>& patch, const std::string& plantType, std::weak_ptr<sf::Texture> texture)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    auto plant = std::make_shared<GameObject>(plantId(plantType, index));
    plant->setType(ObjectType::Plant);

    const auto animation = std::make_shared<SpriteAnimationCmp>(
        *plant, window, kPlantSheetColumns, kPlantSheetRows, false, 3.f, std::move(texture));
    animation->addAnimations(plantAnimations());
    // Chosen before init, so that the frame measured below belongs to the standing animation.
    animation->setAnimation(PlantAnimation::Stand);
    addToLayer(layer, animation);
    plant->addComponent(animation);
    animation->init();
    const sf::IntRect frame = frameOf(*animation);
    const float width = static_cast<float>(frame.width);
    const float height = static_cast<float>(frame.height);

    const auto box = std::make_shared<BoxCollisionCmp>(
        *plant, sf::FloatRect(static_cast<float>(frame.left), static_cast<float>(frame.top), width, height), true);
    plant->addComponent(box);
    registerCollider(box);

    plant->addComponent(std::make_shared<PlantCmp>(*plant));
    plant->addComponent(std::make_shared<PlantAICmp>(*plant, patch));

    // Comes after the plant's own sprite was added to the same layer, and follows the order of
    // kIcons.
    for (const IconRecipe& recipe : kIcons) {
        if (const auto icon = makeIcon(*plant, recipe, width)) {
            plant->addComponent(icon);
            addToLayer(layer, icon);
        }
    }

    // For a frame of 32 x 32 the centre is (16, 16) from the position, and the plant is sorted by
    // its lower edge, 32 below it.
    plant->setCenterOffset(sf::Vector2f(width * 0.5f, height * 0.5f));
    plant->setSortOffset(sf::Vector2f(0.f, height));

    finish(plant);
    return plant;
}

}
