/*
 * Keeps the objects in a map sorted by id and drives their components each update. Queries return
 * copies of the handles, so callers can walk a result while the map changes.
 */
#include "scene/GameObjectManager.hpp"

namespace loam {

GameObjectManager& GameObjectManager::getInstance()
{
    static GameObjectManager instance;
    return instance;
}

void GameObjectManager::addGameObject(std::shared_ptr<GameObject> object)
{
    if (!object)
        return;
    // The id is copied first because the move leaves `object` empty.
    const std::string id = object->getId();
    objects[id] = std::move(object);
}

std::shared_ptr<GameObject> GameObjectManager::getGameObject(const std::string& id) const
{
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second;
}

std::vector<std::weak_ptr<GameObject>> GameObjectManager::getGameObjectsByType(ObjectType type) const
{
    const std::vector<std::shared_ptr<GameObject>> live = getLiveObjectsByType(type);
    return {live.begin(), live.end()};
}

std::vector<std::shared_ptr<GameObject>> GameObjectManager::getLiveObjectsByType(ObjectType type) const
{
    std::vector<std::shared_ptr<GameObject>> result;
    for (const auto& entry : objects) {
        if (entry.second->getType() == type)
            result.push_back(entry.second);
    }
    return result;
}

void GameObjectManager::removeGameObject(const std::shared_ptr<GameObject>& object)
{
    if (!object)
        return;
    objects.erase(object->getId());
}

void GameObjectManager::update(float deltaTime)
{
    // Removal waits until the walk ends, since erasing the current entry would invalidate the
    // loop's iterator. An object marked after its turn stays until the next update.
    std::vector<std::shared_ptr<GameObject>> removals;
    for (const auto& entry : objects) {
        GameObject& object = *entry.second;
        if (object.isMarkedForDelete()) {
            // A marked object gets no further component updates, and anyone still holding it sees
            // it as inactive.
            object.setActive(false);
            removals.push_back(entry.second);
        } else if (object.isActive()) {
            for (const auto& component : object.getComponents())
                component->update(deltaTime);
        }
    }
    for (const auto& object : removals)
        removeGameObject(object);
}

void GameObjectManager::clear()
{
    objects.clear();
}

}
