#pragma once

#include "scene/SpriteAnimationCmp.hpp"

namespace loam {

/// A plant's status icon: a one-column sheet whose animation key (IconAnimation,
/// best to worst) is the level shown. It follows its owner at a fixed offset, unless the
/// icons' layout (IconLayout) moves it off another plant's icon, and is drawn over every body
/// of its layer, so no neighbour hides it.
class IconCmp : public SpriteAnimationCmp {
public:
    /// Which plant value an icon shows.
    enum Kind { Sanity = 0, Heart = 1, Water = 2 };

    IconCmp(GameObject& owner, sf::RenderTarget& target, std::weak_ptr<sf::Texture> texture, int columns, int rows,
        bool verticalFrames, float framesPerSecond, int kind);

    void update(float deltaTime) override;
    bool drawnOverItsLayer() const override { return true; }

    void setOffset(sf::Vector2f value) { offset = value; }
    sf::Vector2f getOffset() const { return offset; }
    int getKind() const { return kind; }

    /// Where its recipe puts it: at its owner's position plus its offset, the size it is drawn.
    sf::FloatRect recipePlace() const;
    /// Draws it with its top-left corner at `corner` until the next update.
    void placeAt(sf::Vector2f corner) { sprite->setPosition(corner); }

private:
    int kind;
    sf::Vector2f offset {1.f, 1.f};
};

}
