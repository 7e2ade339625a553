#pragma once

#include "scene/IComponent.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <memory>

namespace loam {

/// An axis-aligned box that follows its owner: solid boxes push each other
/// apart in the collision pass, trigger boxes only report overlaps.
class BoxCollisionCmp : public IComponent, public std::enable_shared_from_this<BoxCollisionCmp> {
public:
    BoxCollisionCmp(GameObject& owner, sf::FloatRect shape, bool trigger);

    bool init() override;
    /// Places the box from the owner's position and type tag.
    void update(float deltaTime) override;

    const sf::FloatRect& getShape() const { return shape; }
    bool isTrigger() const { return trigger; }

private:
    sf::FloatRect shape;
    bool trigger;
};

}
