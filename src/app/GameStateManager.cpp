#include "app/GameStateManager.hpp"

#include "app/AssetManager.hpp"
#include "app/InputManager.hpp"
#include "platform/Allocator.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"

#include <iostream>

namespace loam {

GameStateManager& GameStateManager::getInstance()
{
    static GameStateManager instance;
    return instance;
}

void GameStateManager::registerState(const std::string& name, std::shared_ptr<GameState> state)
{
    states[name] = std::move(state);
}

void GameStateManager::setState(const std::string& name)
{
    const auto found = states.find(name);
    if (found == states.end()) {
        std::cerr << "Error: State '" << name << "' not found." << std::endl;
        return;
    }
    std::shared_ptr<GameState> next = found->second;
    if (next == currentState)
        return;
    if (currentState)
        currentState->exit();
    currentState = next;
    ++entryCount;
    currentState->init();
    Allocator::releaseFreeMemory();
}

void GameStateManager::restartState(const std::string& name)
{
    const auto found = states.find(name);
    if (found != states.end() && found->second == currentState && currentState) {
        currentState->exit();
        ++entryCount;
        currentState->init();
        return;
    }
    setState(name);
}

void GameStateManager::shutdown()
{
    if (currentState)
        currentState->exit();
    states.clear();
    closeRequested = true;
    AssetManager::getInstance().clear();
    InputManager::getInstance().clearBindings();
    RenderManager::getInstance().clearLayers();
    GameObjectManager::getInstance().clear();
}

void GameStateManager::reset()
{
    states.clear();
    currentState.reset();
    closeRequested = false;
}

}
