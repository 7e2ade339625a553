/*
 * Plays animations from a sheet of equal frames by moving the sprite's texture rectangle. init()
 * sets that rectangle's size, which later frame picks reuse, so it must run before them. An update
 * adds time, picks the current animation's frame and places the sprite by its owner.
 */
#include "scene/SpriteAnimationCmp.hpp"

#include "scene/GameObject.hpp"

#include <algorithm>

namespace loam {

SpriteAnimationCmp::SpriteAnimationCmp(GameObject& owner, sf::RenderTarget& target, int columns, int rows,
    bool verticalFrames, float framesPerSecond, std::weak_ptr<sf::Texture> texture)
    : SpriteRenderCmp(owner, target, std::move(texture))
    , verticalFrames(verticalFrames)
    , columns(columns)
    , rows(rows)
    , framesPerSecond(framesPerSecond)
{
}

bool SpriteAnimationCmp::init()
{
    const sf::Texture* shown = holdTexture();
    if (!shown)
        return false;
    sprite->setTexture(*shown, false);
    const sf::Vector2u size = shown->getSize();
    // A 128 x 64 texture with 4 columns and 2 rows gives frames of 32 x 32; a column or row count
    // of zero or less gives size 0 instead of a division by zero.
    const unsigned frameWidth = columns > 0 ? size.x / static_cast<unsigned>(columns) : 0;
    const unsigned frameHeight = rows > 0 ? size.y / static_cast<unsigned>(rows) : 0;
    sprite->setTextureRect(sf::IntRect(0, 0, static_cast<int>(frameWidth), static_cast<int>(frameHeight)));
    return true;
}

// The order of adding decides an animation's row or column on the sheet.
void SpriteAnimationCmp::addAnimations(const std::vector<std::pair<int, int>>& animations)
{
    for (const auto& [key, count] : animations) {
        frameCounts[key] = count;
        animationKeys.push_back(key);
    }
}

// A key without frames is ignored. Elapsed time carries over, so the new animation need not start
// at frame 0.
void SpriteAnimationCmp::setAnimation(int key)
{
    if (getFrameCount(key) != 0)
        currentAnimation = key;
}

int SpriteAnimationCmp::getFrameCount(int key) const
{
    const auto found = frameCounts.find(key);
    return found == frameCounts.end() ? 0 : found->second;
}

void SpriteAnimationCmp::advanceFrame(float deltaTime)
{
    elapsedFrames += deltaTime * framesPerSecond;
    const int count = getFrameCount(currentAnimation);
    // An animation without frames has nothing to show: the sprite keeps the
    // frame it shows rather than divide by zero.
    if (count <= 0)
        return;
    // With 5.5 frames elapsed and 4 in the animation, 5 % 4 shows frame 1.
    currentFrame = static_cast<int>(elapsedFrames) % count;
    pickFrame(currentFrame);
}

void SpriteAnimationCmp::showFrame(int frame)
{
    const int count = getFrameCount(currentAnimation);
    if (frame >= 0 && frame < count)
        pickFrame(frame);
}

void SpriteAnimationCmp::pickFrame(int frame)
{
    const auto position = std::find(animationKeys.begin(), animationKeys.end(), currentAnimation);
    const int index = position == animationKeys.end() ? -1 : static_cast<int>(position - animationKeys.begin());

    const sf::IntRect rect = sprite->getTextureRect();
    const int w = rect.width;
    const int h = rect.height;
    // For 32 x 32 frames, frame 3 of the animation at index 2 lies at (64, 96) when frames run
    // downwards and at (96, 64) when they run across.
    if (verticalFrames)
        sprite->setTextureRect(sf::IntRect(index * w, frame * h, w, h));
    else
        sprite->setTextureRect(sf::IntRect(frame * w, index * h, w, h));
}

void SpriteAnimationCmp::update(float deltaTime)
{
    advanceFrame(deltaTime);
    sprite->setPosition(gameObject.getPosition() + drawOffset);
}

}
