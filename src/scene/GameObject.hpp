#pragma once

#include "scene/IComponent.hpp"
#include "scene/ObjectType.hpp"

#include <SFML/Graphics/Transformable.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace loam {

/// Everything in a screen: a position plus an ordered list of components.
/// The list order is the update order.
class GameObject : public sf::Transformable {
public:
    explicit GameObject(const std::string& id);
    virtual ~GameObject() = default;

    const std::string& getId() const { return id; }

    void addComponent(std::shared_ptr<IComponent> component);
    const std::vector<std::shared_ptr<IComponent>>& getComponents() const { return components; }

    /// The first component that is a T (subclasses match), or an empty handle.
    template <typename T>
    std::shared_ptr<T> getComponent() const
    {
        // Components look each other up every frame; components are only ever added, so an
        // answer holds until the next addComponent.
        const std::size_t slot = lookupSlot<T>();
        if (slot < lookups.size() && lookups[slot].known)
            return std::static_pointer_cast<T>(lookups[slot].match);
        std::shared_ptr<T> found;
        for (const auto& component : components) {
            if ((found = std::dynamic_pointer_cast<T>(component)))
                break;
        }
        if (slot >= lookups.size())
            lookups.resize(slot + 1);
        lookups[slot] = Lookup {true, found};
        return found;
    }

    /// Initialises the components in order and stops at the first that fails.
    bool init();

    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    void markForDelete() { markedForDelete = true; }
    bool isMarkedForDelete() const { return markedForDelete; }
    ObjectType getType() const { return type; }
    void setType(ObjectType value) { type = value; }
    int getPlayerIndex() const { return playerIndex; }
    void setPlayerIndex(int value) { playerIndex = value; }
    sf::Vector2f getCenterOffset() const { return centerOffset; }
    void setCenterOffset(sf::Vector2f value) { centerOffset = value; }
    sf::Vector2f getSortOffset() const { return sortOffset; }
    void setSortOffset(sf::Vector2f value) { sortOffset = value; }

private:
    struct Lookup {
        bool known = false;
        std::shared_ptr<void> match;
    };

    /// A small number of its own for every component type asked for.
    template <typename T>
    static std::size_t lookupSlot()
    {
        static const std::size_t slot = nextLookupSlot();
        return slot;
    }
    static std::size_t nextLookupSlot();

    sf::Vector2f centerOffset {1.f, 1.f};
    sf::Vector2f sortOffset {1.f, 1.f};
    std::string id;
    int playerIndex = 0;
    bool markedForDelete = false;
    bool active = true;
    ObjectType type = ObjectType::Other;
    std::vector<std::shared_ptr<IComponent>> components;
    mutable std::vector<Lookup> lookups;
};

}
