#pragma once

#include "scene/IComponent.hpp"

namespace loam {

/// True while a tool animation of the player runs, which holds him still: set by the tool
/// (ToolCmp) and read here. Program-wide, and declared here rather than beside the tool because
/// physics sits below gameplay.
extern bool toolBusy;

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
