#pragma once

#include "scene/SpriteRenderCmp.hpp"

#include <map>
#include <utility>
#include <vector>

namespace loam {

/// Plays keyed, looping animations from a grid sprite sheet: the animation
/// added i-th occupies row i (or column i with vertical frames).
class SpriteAnimationCmp : public SpriteRenderCmp {
public:
    SpriteAnimationCmp(GameObject& owner, sf::RenderTarget& target, int columns, int rows,
        bool verticalFrames, float framesPerSecond, std::weak_ptr<sf::Texture> texture);

    bool init() override;
    void update(float deltaTime) override;

    /// (key, frame count) pairs in sheet order.
    void addAnimations(const std::vector<std::pair<int, int>>& animations);

    /// Switches only to a key that has frames; keeps elapsedFrames and currentFrame.
    void setAnimation(int key);
    int getAnimation() const { return currentAnimation; }
    int getFrameCount(int key) const;
    /// Shows `frame` of the current animation in place of the one its clock chose, until the next
    /// update; the clock runs on.
    void showFrame(int frame);

    /// Where the sprite is drawn relative to its owner's position; (0, 0) unless the factory says otherwise.
    void setDrawOffset(sf::Vector2f value) { drawOffset = value; }
    sf::Vector2f getDrawOffset() const { return drawOffset; }

    int currentFrame = 0;
    float elapsedFrames = 0.f;

protected:
    /// Advances the frame and picks its texture rectangle; placement is left to the caller.
    void advanceFrame(float deltaTime);
    /// Sets the sprite's rectangle to `frame` of the current animation's row (or column).
    void pickFrame(int frame);

    bool verticalFrames;
    int columns;
    int rows;
    float framesPerSecond;
    int currentAnimation = 2;
    sf::Vector2f drawOffset;
    std::map<int, int> frameCounts;
    std::vector<int> animationKeys;
};

}
