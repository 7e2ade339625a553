#include "states/EndState.hpp"

#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/DrawStats.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/PlayState.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Text.hpp>

#include <string>

namespace loam {

void EndState::init()
{
    AssetManager& assets = AssetManager::getInstance();
    loadFont();
    assets.loadTexture("endScreen", "../Engine/Assets/Endscreen.png");

    secondsSurvived = wholeSecondsSurvived();
    shownSeconds = -1;

    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setView(DesignSpace::view(window.getSize()));

    auto picture = std::make_shared<GameObject>("endScreen");
    auto sprite = std::make_shared<SpriteRenderCmp>(*picture, window, assets.getTexture("endScreen"));
    picture->addComponent(sprite);
    sprite->getSprite()->setTextureRect(DesignSpace::area());
    sprite->setOpaque(assets.isOpaque("endScreen"));
    picture->init();

    RenderManager& render = RenderManager::getInstance();
    render.addLayer("hud", 1, false);
    render.addToLayer("hud", sprite);
    GameObjectManager::getInstance().addGameObject(picture);
}

void EndState::update(float deltaTime)
{
    GameObjectManager::getInstance().update(deltaTime);
    returnTimer += deltaTime;
    if (returnTimer > 7.f) {
        returnTimer = 0.f;
        GameStateManager::getInstance().setState("MenuState");
    }
}

void EndState::draw()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    DesignSpace::clear(window, RenderManager::getInstance().coversView(window));

    // Without its font the number cannot be drawn; the picture still is.
    const auto font = getFont();
    sf::Text text;
    if (font) {
        text.setFont(*font);
        text.setCharacterSize(100);
        text.setFillColor(sf::Color::White);
        text.setOutlineColor(sf::Color::Black);
        text.setOutlineThickness(2.f);
        text.setString(std::to_string(secondsSurvived));
        const sf::Vector2f viewSize = window.getView().getSize();
        const sf::FloatRect bounds = text.getGlobalBounds();
        text.setPosition((viewSize.x - bounds.width) * 0.5f - 50.f, (viewSize.y - bounds.height) * 0.5f + 10.f);
    }

    RenderManager::getInstance().draw();
    if (font) {
        window.draw(text, sf::RenderStates::Default);
        DrawStats::addDrawCall();
        drawBest(window, *font);
    }
    window.display();
    shownSeconds = secondsSurvived;
}

std::string EndState::bestLine() const
{
    if (!finishedGame || !finishedGame->records.best)
        return "";
    // A best the file did not take would be gone by the next start.
    if (finishedGame->newBest)
        return finishedGame->saved ? "New best!" : "";
    return "Best: " + std::to_string(finishedGame->records.best->seconds);
}

void EndState::drawBest(sf::RenderWindow& window, const sf::Font& font) const
{
    const std::string line = bestLine();
    if (line.empty())
        return;
    // Between the picture's panel and its closing line.
    const sf::Vector2f viewSize = window.getView().getSize();
    ScreenText::draw(window, font, line, 50, sf::Vector2f(viewSize.x * 0.5f, viewSize.y * 0.5f + 300.f));
}

}
