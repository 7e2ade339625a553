#include "states/MenuState.hpp"

#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/RecordStore.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/LevelChoice.hpp"
#include "states/ScreenText.hpp"

namespace loam {
namespace {

struct ScreenObject {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<SpriteRenderCmp> sprite;
};

ScreenObject makeScreenObject(const std::string& id, const std::string& textureKey)
{
    auto object = std::make_shared<GameObject>(id);
    auto sprite = std::make_shared<SpriteRenderCmp>(
        *object, RenderManager::getInstance().getWindow(), AssetManager::getInstance().getTexture(textureKey));
    object->addComponent(sprite);
    return {object, sprite};
}

/// Where a button's picture lies once its sprite has followed its object, as from the first update on.
sf::FloatRect buttonArea(const ScreenObject& button)
{
    const sf::FloatRect picture = button.sprite->getSprite()->getLocalBounds();
    return {button.object->getPosition(), sf::Vector2f(picture.width, picture.height)};
}

}

void MenuState::init()
{
    shown = false;
    AssetManager& assets = AssetManager::getInstance();
    loadFont();
    assets.loadTexture("startScreen", "../Engine/Assets/Startscreen.png");
    assets.loadTexture("exitButtonB", "../Engine/Assets/Exit.png");
    assets.loadTexture("startButton", "../Engine/Assets/Play.png");
    loadMusic();

    const Records records = RecordStore().load();
    bestSeconds.reset();
    if (records.best)
        bestSeconds = records.best->seconds;

    startMusic();

    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setView(DesignSpace::view(window.getSize()));

    ScreenObject background = makeScreenObject("Startscreen", "startScreen");
    background.sprite->getSprite()->setTextureRect(DesignSpace::area());
    background.sprite->setOpaque(assets.isOpaque("startScreen"));
    background.object->init();

    ScreenObject start = makeScreenObject("StartButton", "startButton");
    start.object->init();
    start.object->setPosition(350.f, 400.f);

    ScreenObject exitButton = makeScreenObject("ExitButton", "exitButtonB");
    exitButton.object->init();
    exitButton.object->setPosition(350.f, 650.f);

    RenderManager& render = RenderManager::getInstance();
    render.addLayer("hud", 1, false);
    render.addToLayer("hud", background.sprite);
    render.addToLayer("hud", start.sprite);
    render.addToLayer("hud", exitButton.sprite);

    GameObjectManager& objects = GameObjectManager::getInstance();
    objects.addGameObject(background.object);
    objects.addGameObject(start.object);
    objects.addGameObject(exitButton.object);

    buttons.setButtons({buttonArea(start), buttonArea(exitButton)});
    buttons.focus(kPlayButton);
}

void MenuState::update(float deltaTime)
{
    // One try per press: a level that cannot be played is told once, not every frame the button is held.
    const auto pressed = buttons.update();
    if (pressed == kExitButton)
        GameStateManager::getInstance().shutdown();
    else if (pressed == kPlayButton)
        LevelChoice::getInstance().startPlay();
    GameObjectManager::getInstance().update(deltaTime);
}

void MenuState::draw()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    DesignSpace::clear(window, RenderManager::getInstance().coversView(window));
    RenderManager::getInstance().draw();
    buttons.draw(window);
    drawnFocus = buttons.focused();
    const auto font = getFont();
    const std::string best = bestLine();
    // Under the Exit button.
    if (font && !best.empty())
        ScreenText::draw(window, *font, best, 50, sf::Vector2f(560.f, 860.f));
    drawnNotice = noticeLine();
    // Along the bottom edge, clear of the buttons and the panel.
    if (font && !drawnNotice.empty())
        ScreenText::drawFitted(window, *font, drawnNotice, 28, 18, sf::Vector2f(960.f, 1024.f), 1840.f);
    window.display();
    shown = true;
}

std::string MenuState::noticeLine() const
{
    const LevelChoice& choice = LevelChoice::getInstance();
    if (choice.getRefusal().empty() || choice.getRefusalAge() >= sf::seconds(kNoticeSeconds))
        return "";
    return "Cannot play this level: " + choice.getRefusal();
}

std::string MenuState::bestLine() const
{
    return bestSeconds ? "Best: " + std::to_string(*bestSeconds) : "";
}

}
