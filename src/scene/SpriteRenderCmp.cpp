#include "scene/SpriteRenderCmp.hpp"

#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace loam {

SpriteRenderCmp::SpriteRenderCmp(GameObject& owner, sf::RenderTarget& target, std::weak_ptr<sf::Texture> texture)
    : IRenderComponent(owner, target)
    , texture(std::move(texture))
    , sprite(std::make_shared<sf::Sprite>())
{
}

bool SpriteRenderCmp::init()
{
    const auto shared = texture.lock();
    if (!shared)
        return false;
    sprite->setTexture(*shared, false);
    return true;
}

void SpriteRenderCmp::update(float)
{
    sprite->setPosition(gameObject.getPosition());
}

void SpriteRenderCmp::draw()
{
    // The cache may have dropped the texture since init; never draw a dangling one.
    if (sprite->getTexture() && texture.expired())
        return;
    renderWindow.draw(*sprite, sf::RenderStates::Default);
    DrawStats::addDrawCall();
}

}
