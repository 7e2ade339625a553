#include "states/ScreenKit.hpp"

#include "app/AssetManager.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"

#include <memory>

namespace loam {
namespace {

const char* const kLayer = "hud";

/// Builds the object with its sprite in the layer; `prepare` sets the sprite up before the object's init.
template <typename Prepare>
std::shared_ptr<GameObject> addSprite(const std::string& id, const std::string& textureKey, Prepare prepare)
{
    RenderManager& render = RenderManager::getInstance();
    auto object = std::make_shared<GameObject>(id);
    auto sprite = std::make_shared<SpriteRenderCmp>(
        *object, render.getWindow(), AssetManager::getInstance().getTexture(textureKey));
    object->addComponent(sprite);
    prepare(*sprite);
    object->init();
    render.addToLayer(kLayer, sprite);
    GameObjectManager::getInstance().addGameObject(object);
    return object;
}

}

void ScreenKit::addBackground(const std::string& id, const std::string& textureKey)
{
    RenderManager::getInstance().addLayer(kLayer, 1, false);
    addSprite(id, textureKey, [&textureKey](SpriteRenderCmp& sprite) {
        sprite.getSprite()->setTextureRect(DesignSpace::area());
        sprite.setOpaque(AssetManager::getInstance().isOpaque(textureKey));
    });
}

sf::FloatRect ScreenKit::addPicture(const std::string& id, const std::string& textureKey, sf::Vector2f at)
{
    const auto object = addSprite(id, textureKey, [](SpriteRenderCmp&) {});
    object->setPosition(at.x, at.y);
    // Where the picture lies once its sprite has followed its object, as from the first update on.
    const sf::FloatRect picture = object->getComponent<SpriteRenderCmp>()->getSprite()->getLocalBounds();
    return {at, sf::Vector2f(picture.width, picture.height)};
}

void ScreenKit::drawLayers(sf::RenderWindow& window)
{
    RenderManager& render = RenderManager::getInstance();
    DesignSpace::clear(window, render.coversView(window));
    render.draw();
}

std::string ScreenKit::bestLine(int seconds)
{
    return fillIn(tr("Best: {1}"), {std::to_string(seconds)});
}

}
