#include "support/TestSupport.hpp"

#include "app/AssetManager.hpp"
#include "app/Game.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"

namespace loam::test {

void resetGame()
{
    TimeSource::useManual();
    GameStateManager::getInstance().reset();
    GameObjectManager::getInstance().clear();
    RenderManager::getInstance().clearLayers();
    AssetManager::getInstance().clear();
    InputManager::getInstance().clearBindings();
    InputManager::getInstance().releaseAll();
}

sf::RenderWindow& openGameWindow()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    if (!window.isOpen()) {
        window.create(sf::VideoMode(1920, 1080, 32), "Peaflare", sf::Style::None);
        InputManager::getInstance().setWindow(window);
    }
    return window;
}

void runFrames(int count, float deltaTime)
{
    for (int frame = 0; frame < count; ++frame) {
        TimeSource::advance(sf::seconds(deltaTime));
        Game::step(deltaTime);
    }
}

}
