#pragma once

#include "scene/IComponent.hpp"

#include <SFML/Graphics/Transformable.hpp>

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
        for (const auto& component : components) {
            if (auto match = std::dynamic_pointer_cast<T>(component))
                return match;
        }
        return {};
    }

    /// Initialises the components in order and stops at the first that fails.
    bool init();

    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    void markForDelete() { markedForDelete = true; }
    bool isMarkedForDelete() const { return markedForDelete; }
    int getType() const { return type; }
    void setType(int value) { type = value; }
    int getPlayerIndex() const { return playerIndex; }
    void setPlayerIndex(int value) { playerIndex = value; }
    sf::Vector2f getCenterOffset() const { return centerOffset; }
    void setCenterOffset(sf::Vector2f value) { centerOffset = value; }
    sf::Vector2f getSortOffset() const { return sortOffset; }
    void setSortOffset(sf::Vector2f value) { sortOffset = value; }

private:
    sf::Vector2f centerOffset {1.f, 1.f};
    sf::Vector2f sortOffset {1.f, 1.f};
    std::string id;
    int playerIndex = 0;
    bool markedForDelete = false;
    bool active = true;
    int type = 0;
    std::vector<std::shared_ptr<IComponent>> components;
};

}
