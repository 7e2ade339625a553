/*
 * Stores an object's components, initialises them in order and numbers the lookup slots, which all
 * objects share.
 */
#include "scene/GameObject.hpp"

#include <SFML/System/Err.hpp>

#include <ostream>

namespace loam {

GameObject::GameObject(const std::string& id)
    : id(id)
{
}

std::size_t GameObject::nextLookupSlot()
{
    static std::size_t slots = 0;
    return slots++;
}

void GameObject::addComponent(std::shared_ptr<IComponent> component)
{
    components.push_back(std::move(component));
    // Cached answers include misses, which the new component might now satisfy.
    lookups.clear();
}

bool GameObject::init()
{
    for (const auto& component : components) {
        if (!component->init()) {
            sf::err() << "Could not initialize component of object " << id << std::endl;
            return false;
        }
    }
    return true;
}

}
