#pragma once

#include "scene/GameObject.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loam {

/// Owns the live game objects of the current state, keyed and visited in id order.
class GameObjectManager {
public:
    static GameObjectManager& getInstance();

    /// Replaces an object already stored under the same id.
    void addGameObject(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> getGameObject(const std::string& id) const;
    const std::map<std::string, std::shared_ptr<GameObject>>& getGameObjects() const { return objects; }
    std::vector<std::weak_ptr<GameObject>> getGameObjectsByType(ObjectType type) const;
    /// The objects of a kind in id order, held for the caller: a rule that goes through them keeps
    /// each one whole even when an object is removed meanwhile.
    std::vector<std::shared_ptr<GameObject>> getLiveObjectsByType(ObjectType type) const;
    void removeGameObject(const std::shared_ptr<GameObject>& object);

    /// Updates every active object's components in id order, then removes the
    /// objects whose mark the walk saw.
    void update(float deltaTime);
    void clear();

private:
    GameObjectManager() = default;

    std::map<std::string, std::shared_ptr<GameObject>> objects;
};

}
