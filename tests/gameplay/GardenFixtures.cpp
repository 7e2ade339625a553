/*
 * Writes the image and sound files that garden tests load, and turns an object's component list
 * into readable names that a test can compare in one step. The files go into the GameDir passed by
 * the caller. Sounds are also put into the AssetManager singleton, so code under test can find
 * them by key.
 */
#include "gameplay/GardenFixtures.hpp"

#include "app/AssetManager.hpp"

#include "gameplay/CowAICmp.hpp"
#include "gameplay/IconCmp.hpp"
#include "gameplay/PatchCmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/ToolCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/CameraCmp.hpp"
#include "scene/SpriteAnimationCmp.hpp"

namespace loam::test {
namespace {

// True when the cast succeeds, so an object of a class derived from T counts as a T too.
template <typename T>
bool is(const std::shared_ptr<IComponent>& component)
{
    return std::dynamic_pointer_cast<T>(component) != nullptr;
}

// The first matching cast gives the name, so a derived class has to be tested before its base. A
// type without a test here comes out as "?".
std::string nameOf(const std::shared_ptr<IComponent>& component)
{
    if (const auto box = std::dynamic_pointer_cast<BoxCollisionCmp>(component))
        return box->isTrigger() ? "trigger BoxCollisionCmp" : "solid BoxCollisionCmp";
    if (is<IconCmp>(component))
        return "IconCmp";
    if (is<SpriteAnimationCmp>(component))
        return "SpriteAnimationCmp";
    if (is<CameraCmp>(component))
        return "CameraCmp";
    if (is<MoveCmp>(component))
        return "MoveCmp";
    if (is<ToolCmp>(component))
        return "ToolCmp";
    if (is<WaterNotiCmp>(component))
        return "WaterNotiCmp";
    if (is<SteeringCmp>(component))
        return "SteeringCmp";
    if (is<CowAICmp>(component))
        return "CowAICmp";
    if (is<PatchCmp>(component))
        return "PatchCmp";
    if (is<PlantCmp>(component))
        return "PlantCmp";
    if (is<PlantAICmp>(component))
        return "PlantAICmp";
    return "?";
}

}

void addIcons(const GameDir& dir, sf::Color sanity, sf::Color water, sf::Color heart)
{
    dir.addImage("Thornpop/Sanity.png", 16, 80, sanity);
    dir.addImage("Thornpop/WaterIcon.png", 16, 80, water);
    dir.addImage("Thornpop/HeartIcon.png", 16, 80, heart);
}

// The key is both file name and cache name: "Explosion" writes Sounds/Explosion.wav and is cached
// as "Explosion".
void cacheSound(const GameDir& dir, const std::string& key, float seconds)
{
    AssetManager::getInstance().loadSoundBuffer(key, dir.addSound("Sounds/" + key + ".wav", seconds));
}

std::vector<std::string> componentNames(const GameObject& object)
{
    std::vector<std::string> names;
    for (const auto& component : object.getComponents())
        names.push_back(nameOf(component));
    return names;
}

}
