#pragma once

#include "scene/IComponent.hpp"

namespace loam {

/// Walks the player from the four direction actions, one axis at a time,
/// and turns its walking and standing animations to the way it faces.
class MoveCmp : public IComponent {
public:
    MoveCmp(GameObject& owner, float speed);

    bool init() override;
    void update(float deltaTime) override;

private:
    float speed;
};

}
