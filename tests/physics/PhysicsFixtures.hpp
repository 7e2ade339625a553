#pragma once

#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace loam::test {

/// A render target for components that never draw into it (or only set its view).
inline sf::RenderTarget& offscreenTarget()
{
    static sf::RenderTexture target;
    return target;
}

/// Gives the object an animation whose current frame is w x h and which knows
/// the keys given (one frame each), as the factory's sprites do once initialised.
inline std::shared_ptr<SpriteAnimationCmp> addAnimation(GameObject& object, int w, int h,
    const std::vector<int>& keys = {})
{
    auto animation = std::make_shared<SpriteAnimationCmp>(object, offscreenTarget(), 1, 1, false, 8.f,
        std::weak_ptr<sf::Texture>());
    std::vector<std::pair<int, int>> counts;
    for (const int key : keys)
        counts.emplace_back(key, 1);
    animation->addAnimations(counts);
    animation->getSprite()->setTextureRect(sf::IntRect(0, 0, w, h));
    object.addComponent(animation);
    return animation;
}

}
