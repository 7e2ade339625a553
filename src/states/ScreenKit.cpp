#include "states/ScreenKit.hpp"

#include "app/AssetManager.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/Palette.hpp"

#include <algorithm>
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

std::string ScreenKit::timeText(int seconds)
{
    const int shown = std::max(seconds, 0);
    if (shown < 60) {
        // TRANSLATORS: a time below a minute: {1} is the whole seconds, in the unit's sign.
        return fillIn(tr("{1} s"), {std::to_string(shown)});
    }
    const int second = shown % 60;
    // TRANSLATORS: a time from a minute on, as "1:23": {1} is the minutes, {2} the seconds in two digits.
    return fillIn(tr("{1}:{2}"), {std::to_string(shown / 60), (second < 10 ? "0" : "") + std::to_string(second)});
}

std::string ScreenKit::paceText(int pace)
{
    // TRANSLATORS: a garden pace, in percent of the full pace: {1} is 50 or 75.
    return fillIn(tr("{1} %"), {std::to_string(pace)});
}

std::string ScreenKit::bestLine(int seconds, int pace)
{
    if (pace != Settings::fullPace)
        // TRANSLATORS: a best time made at a slower garden pace: {1} is the time, {2} the pace, as "50 %".
        return fillIn(tr("Best at {2} pace: {1}"), {timeText(seconds), paceText(pace)});
    return fillIn(tr("Best: {1}"), {timeText(seconds)});
}

std::string ScreenKit::medalName(Medals::Medal medal)
{
    switch (medal) {
    case Medals::Medal::Gold:
        return tr("Gold medal");
    case Medals::Medal::Silver:
        return tr("Silver medal");
    case Medals::Medal::Bronze:
        return tr("Bronze medal");
    case Medals::Medal::None:
        break;
    }
    return "";
}

std::string ScreenKit::medalLine(const Medals& medals, int seconds)
{
    const auto next = medals.next(seconds);
    if (!next)
        // TRANSLATORS: the end screen, for a game that lasted the garden's gold medal time.
        return tr("Gold!");
    const std::string missing = timeText(next->seconds);
    switch (medals.reached(seconds)) {
    case Medals::Medal::Silver:
        // TRANSLATORS: the end screen: the game won silver; {1} is how much longer gold would have taken, as "24 s".
        return fillIn(tr("Silver! {1} to gold"), {missing});
    case Medals::Medal::Bronze:
        // TRANSLATORS: the end screen: the game won bronze; {1} is how much longer silver would have taken.
        return fillIn(tr("Bronze! {1} to silver"), {missing});
    default:
        // TRANSLATORS: the end screen: the game won no medal; {1} is how much longer bronze would have taken.
        return fillIn(tr("{1} to bronze"), {missing});
    }
}

sf::Color ScreenKit::medalInk(Medals::Medal medal)
{
    switch (medal) {
    case Medals::Medal::Gold:
        return sf::Color(255, 214, 90);
    case Medals::Medal::Silver:
        return sf::Color(214, 222, 232);
    case Medals::Medal::Bronze:
        return sf::Color(226, 150, 92);
    case Medals::Medal::None:
        break;
    }
    return Palette::kCream;
}

std::string ScreenKit::bestLineIn(const std::string& title, int seconds, int pace)
{
    if (pace != Settings::fullPace)
        // TRANSLATORS: on the start screen: {1} is the garden's title, {2} its best time, {3} the pace, as "50 %".
        return fillIn(tr("Best in {1} at {3} pace: {2}"), {title, timeText(seconds), paceText(pace)});
    // TRANSLATORS: on the start screen: {1} is the garden's title, {2} its best time, as "1:23" or "83 s".
    return fillIn(tr("Best in {1}: {2}"), {title, timeText(seconds)});
}

}
