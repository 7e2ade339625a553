/*
 * Turns the axe and watering input into one-shot animations on the farmer's sprite. A tool starts
 * only while toolBusy is clear, sets it, and runs until its last frame, where finishTool picks the
 * idle pose for the same facing and clears the flag. Each tool also has a latch, so that holding
 * the key gives one swing and not a string of them.
 */
#include "gameplay/ToolCmp.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

namespace loam {
namespace {

constexpr int kLastToolFrame = 7;

/// The facing of a walking or idle animation: 0 up, 1 left, 2 right, 3 down; -1 for any other.
int facingOf(int animation)
{
    using namespace FarmerAnimation;
    switch (animation) {
    case WalkUp:
    case IdleUp:
        return 0;
    case WalkLeft:
    case IdleLeft:
        return 1;
    case WalkRight:
    case IdleRight:
        return 2;
    case WalkDown:
    case IdleDown:
        return 3;
    default:
        return -1;
    }
}

/// Tool animations by facing (up, left, right, down).
constexpr int kAxeAnimations[] = {
    FarmerAnimation::AxeUp, FarmerAnimation::AxeLeft, FarmerAnimation::AxeRight, FarmerAnimation::AxeDown};
constexpr int kWaterAnimations[] = {
    FarmerAnimation::WaterUp, FarmerAnimation::WaterLeft, FarmerAnimation::WaterRight, FarmerAnimation::WaterDown};

/// The idle pose a tool animation ends in, or -1 for an animation that is no tool's.
int idleAfter(int animation)
{
    using namespace FarmerAnimation;
    switch (animation) {
    case AxeDown:
    case WaterDown:
        return IdleDown;
    case AxeUp:
    case WaterUp:
        return IdleUp;
    case AxeLeft:
    case WaterLeft:
        return IdleLeft;
    case AxeRight:
    case WaterRight:
        return IdleRight;
    default:
        return -1;
    }
}

void startTool(SpriteAnimationCmp& animation, const int (&byFacing)[4])
{
    // A frame 7 left over from walking would otherwise let finishTool, which runs later in the
    // same update, take the new swing for a finished one.
    animation.currentFrame = 0;
    toolBusy = true;
    animation.elapsedFrames = 0.f;
    const int facing = facingOf(animation.getAnimation());
    if (facing >= 0)
        animation.setAnimation(byFacing[facing]);
}

}

ToolCmp::ToolCmp(GameObject& owner)
    : IComponent(owner)
{
    toolBusy = false;
}

bool ToolCmp::init()
{
    return true;
}

void ToolCmp::update(float)
{
    const auto animation = gameObject.getComponent<SpriteAnimationCmp>();
    if (!animation)
        return;
    // The order settles a tie: with both keys down the axe sets toolBusy first and pourWater then
    // refuses. Watering starts later if space is still held when the swing ends.
    swingAxe(*animation);
    pourWater(*animation);
    finishTool(*animation);
}

void ToolCmp::swingAxe(SpriteAnimationCmp& animation)
{
    const InputManager& input = InputManager::getInstance();
    // The axe never aimed at the pointer, so its key and pad button swing it just the same.
    const bool clicked = input.isMouseDown(ActionName::LeftClick) || input.isKeyDown(ActionName::Axe, 1);
    // The latch is set only when a swing starts, so a press made while the other tool runs isn't
    // lost: held on, it swings once toolBusy clears.
    if (clicked && !axeLatch && !toolBusy) {
        startTool(animation, kAxeAnimations);
        axeLatch = true;
    } else if (!clicked) {
        axeLatch = false;
    }
}

void ToolCmp::pourWater(SpriteAnimationCmp& animation)
{
    const bool space = InputManager::getInstance().isKeyDown(ActionName::Space, 1);
    if (space && !toolBusy && hasCharge() && !waterLatch) {
        startTool(animation, kWaterAnimations);
        waterLatch = true;
    } else if (!space) {
        waterLatch = false;
    }
}

void ToolCmp::finishTool(SpriteAnimationCmp& animation) const
{
    if (animation.currentFrame != kLastToolFrame)
        return;
    const int idle = idleAfter(animation.getAnimation());
    // Walking and idle animations may reach frame 7 too; they end no tool, so toolBusy is left as
    // it is.
    if (idle < 0)
        return;
    toolBusy = false;
    animation.setAnimation(idle);
}

bool ToolCmp::hasCharge() const
{
    const auto can = gameObject.getComponent<WaterNotiCmp>();
    // A farmer without a can component counts as having an empty can.
    return can && can->getCharges() >= 1;
}

}
