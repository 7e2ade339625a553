#pragma once

#include "scene/SpriteAnimationCmp.hpp"

namespace loam {

/// A plant's status icon: a one-column sheet whose animation key (IconAnimation,
/// best to worst) is the level shown. It follows its owner at a fixed offset.
class IconCmp : public SpriteAnimationCmp {
public:
    /// Which plant value an icon shows.
    enum Kind { Sanity = 0, Heart = 1, Water = 2 };

    IconCmp(GameObject& owner, sf::RenderTarget& target, std::weak_ptr<sf::Texture> texture, int columns, int rows,
        bool verticalFrames, float framesPerSecond, int kind);

    void update(float deltaTime) override;

    void setOffset(sf::Vector2f value) { offset = value; }
    sf::Vector2f getOffset() const { return offset; }
    int getKind() const { return kind; }

private:
    int kind;
    sf::Vector2f offset {1.f, 1.f};
};

}
