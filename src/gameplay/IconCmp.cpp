/*
 * Keeps a plant's icon animated and, on each update, puts its sprite back at the owner's position
 * plus the offset, which undoes any place the icon layout gave it for the last frame.
 */
#include "gameplay/IconCmp.hpp"

#include "scene/GameObject.hpp"

namespace loam {

IconCmp::IconCmp(GameObject& owner, sf::RenderTarget& target, std::weak_ptr<sf::Texture> texture, int columns,
    int rows, bool verticalFrames, float framesPerSecond, int kind)
    : SpriteAnimationCmp(owner, target, columns, rows, verticalFrames, framesPerSecond, std::move(texture))
    , kind(kind)
{
}

void IconCmp::update(float deltaTime)
{
    advanceFrame(deltaTime);
    sprite->setPosition(gameObject.getPosition() + offset);
}

sf::FloatRect IconCmp::recipePlace() const
{
    // Worked out from the owner rather than read from the sprite, which placeAt may have moved;
    // only the size comes from the sprite.
    const sf::Vector2f corner = gameObject.getPosition() + offset;
    const sf::FloatRect drawn = sprite->getGlobalBounds();
    return {corner.x, corner.y, drawn.width, drawn.height};
}

}
