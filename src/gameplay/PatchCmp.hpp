#pragma once

#include "scene/IComponent.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace loam {

/// A garden bed. It places its plants at start and, each frame, makes the
/// survivors grieve for every plant that has gone (+0.5 heart decay per loss).
/// The bed does not own its plants; the object registry does.
class PatchCmp : public IComponent {
public:
    /// `area` is the bed in world pixels; the plants wander inside it.
    PatchCmp(GameObject& owner, sf::FloatRect area);

    /// Puts every plant at plantStart of the bed's position and box size;
    /// false when the bed has no plants.
    bool init() override;
    void update(float deltaTime) override;

    void addPlant(std::weak_ptr<GameObject> plant) { plants.push_back(std::move(plant)); }
    const std::vector<std::weak_ptr<GameObject>>& getPlants() const { return plants; }
    const sf::FloatRect& getArea() const { return area; }

    /// Where the plants of a bed start: its position plus its box size / plant count.
    static sf::Vector2f plantStart(sf::Vector2f position, sf::Vector2f boxSize, std::size_t plantCount);

private:
    void grieve();

    std::vector<std::weak_ptr<GameObject>> plants;
    sf::FloatRect area;
};

}
