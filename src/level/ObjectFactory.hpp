#pragma once

#include "level/TiledMap.hpp"
#include "scene/GameObject.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>

namespace loam {

/// Builds the game objects of a level's map objects from fixed recipes and
/// registers them. Keeps no state: the object registry owns what it builds,
/// the draw layers and the collider registry hold weak handles.
///
/// Only the layer's name is read from a layer: every render component made is
/// added to the draw layer of that name, which must exist beforehand.
class ObjectFactory {
public:
    /// Dispatches on the object's type, compared exactly: "Player", "Patch",
    /// "Collider", "Cow". Any other type makes nothing.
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
