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

const sf::Texture* SpriteRenderCmp::holdTexture()
{
    // Let go first: a texture the cache has replaced or dropped since then, and that nothing else
    // draws, is gone by now, and init() fails as it does for any expired handle.
    held.reset();
    held = texture.lock();
    return held.get();
}

bool SpriteRenderCmp::init()
{
    const sf::Texture* shown = holdTexture();
    if (!shown)
        return false;
    sprite->setTexture(*shown, false);
    return true;
}

void SpriteRenderCmp::update(float)
{
    sprite->setPosition(gameObject.getPosition());
}

void SpriteRenderCmp::draw()
{
    // After a failed init the sprite may still name a texture that is gone.
    if (!held)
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
    if (!opaque || !held || sprite->getRotation() != 0.f
        || sprite->getColor().a != 255)
        return false;
    const sf::FloatRect bounds = sprite->getGlobalBounds();
    return bounds.left <= area.left && bounds.top <= area.top
        && bounds.left + bounds.width >= area.left + area.width && bounds.top + bounds.height >= area.top + area.height;
}

}
