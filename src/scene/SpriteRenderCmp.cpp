#include "scene/SpriteRenderCmp.hpp"

#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "scene/ViewArea.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace loam {

namespace {

/// Whether two boxes share any point, edges included.
bool touches(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height
        && b.top <= a.top + a.height;
}

}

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
    // Wholly outside the view it would colour no pixel; the renderer would still pay for the
    // call and for changing textures.
    const sf::FloatRect bounds = sprite->getGlobalBounds();
    if (!touches(bounds, ViewArea::of(renderWindow.getView())))
        return;
    renderWindow.draw(*sprite, sf::RenderStates::Default);
    DrawStats::addDrawCall();
}

bool SpriteRenderCmp::paintsOpaquely(const sf::FloatRect& area) const
{
    if (!opaque || !sprite->getTexture() || texture.expired() || sprite->getRotation() != 0.f
        || sprite->getColor().a != 255)
        return false;
    const sf::FloatRect bounds = sprite->getGlobalBounds();
    return bounds.left <= area.left && bounds.top <= area.top
        && bounds.left + bounds.width >= area.left + area.width && bounds.top + bounds.height >= area.top + area.height;
}

}
