#pragma once

#include "scene/IComponent.hpp"

namespace loam {

class SpriteAnimationCmp;

/// Plays the farmer's axe (left button) and watering (space) animations in
/// the way he faces and sets toolBusy while one runs, which holds him still.
/// It only animates; the play state applies what a swing or a splash does.
class ToolCmp : public IComponent {
public:
    /// Clears toolBusy: a game starts with the farmer free, whatever the
    /// previous game was doing when it ended.
    explicit ToolCmp(GameObject& owner);

    bool init() override;
    void update(float deltaTime) override;

    /// An animation has started during the current hold of space / the left button.
    bool waterLatch = false;
    bool axeLatch = false;

private:
    void swingAxe(SpriteAnimationCmp& animation);
    void pourWater(SpriteAnimationCmp& animation);
    void finishTool(SpriteAnimationCmp& animation) const;
    bool hasCharge() const;
};

}
