#pragma once

#include "app/AssetKeys.hpp"
#include "level/TiledMap.hpp"
#include "scene/GameObject.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace loam {

/// Builds the game objects of a level's map objects from fixed recipes and
/// registers them. Keeps no state: the object registry owns what it builds,
/// the draw layers and the collider registry hold weak handles.
///
/// Only the layer's name is read from a layer: every render component made is
/// added to the draw layer of that name, which must exist beforehand.
///
/// On failure it builds what it can: a texture that does not load is told by the
/// asset cache, a component that cannot start by GameObject::init, a misnamed
/// farmer by reportFailure; the object is registered all the same.
class ObjectFactory {
public:
    static constexpr std::string_view kPlayerType = "Player";
    static constexpr std::string_view kPatchType = "Patch";
    static constexpr std::string_view kColliderType = "Collider";
    static constexpr std::string_view kCowType = "Cow";
    /// The map object types that make something, compared exactly.
    static constexpr std::array<std::string_view, 4> kObjectTypes {kPlayerType, kPatchType, kColliderType, kCowType};

    static constexpr int kPlantsPerPatch = 4;
    /// A plant's sprite sheet, in frames.
    static constexpr int kPlantSheetColumns = 7;
    static constexpr int kPlantSheetRows = 13;
    /// The most game objects (plants and the map's own among them) a level may make and still play
    /// at ease: the collision pass grows with the square of their number (README's performance
    /// section has the figures).
    static constexpr std::size_t kMostObjects = 500;

    /// The keys the plants' icons load their textures under; the level's tilesets load theirs under
    /// their own names, and the objects share theirs by file (AssetManager::shareTexture).
    static constexpr std::array<std::string_view, 3> kIconTextureKeys {TextureKey::SanityIcon, TextureKey::WaterIcon, TextureKey::HeartIcon};

    /// Whether a map object of this type takes its sprite from its "Texture" property, a picture
    /// shared with every object that names the same file.
    static bool readsTexture(std::string_view type);
    /// Only the object of type Player named "Player" is the farmer.
    static bool isFarmer(const TiledObject& object);
    /// The Collider named "Trigger" is the water trigger; every other is a wall.
    static bool isWaterTrigger(const TiledObject& object);
    /// The id of the index-th plant of a patch whose "Type" is plantType.
    static std::string plantId(const std::string& plantType, int index);

    /// Dispatches on the object's type, compared exactly (kObjectTypes). Any
    /// other type makes nothing.
    static void createObject(const TiledObject& object, const TiledLayer& layer);

    static void createPlayer(const TiledObject& object, const TiledLayer& layer);
    static void createCow(const TiledObject& object, const TiledLayer& layer);
    /// A wall, or the water trigger when the object is named "Trigger".
    static void createCollider(const TiledObject& object);
    /// The bed and its four plants, named after its "Type" property.
    static void createPatch(const TiledObject& object, const TiledLayer& layer);

    /// One plant of `patch`, id plantType + index, registered before it is
    /// returned. Called only by createPatch.
    static std::shared_ptr<GameObject> createPlant(const TiledLayer& layer, int index,
        const std::shared_ptr<GameObject>& patch, const std::string& plantType, std::weak_ptr<sf::Texture> texture);
};

}
