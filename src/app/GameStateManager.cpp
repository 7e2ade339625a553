/*
 * Switches screens inside the call: setState and restartState look the name up and go through
 * enter, which runs the old state's exit before the new state's init, since the registries that
 * exit empties are the ones init fills.
 */
#include "app/GameStateManager.hpp"

#include "app/AudioManager.hpp"
#include "app/InputManager.hpp"
#include "platform/Allocator.hpp"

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
    if (found->second != currentState)
        enter(found->second);
}

void GameStateManager::restartState(const std::string& name)
{
    const auto found = states.find(name);
    // The last test keeps a null entry from matching a null current state and reaching enter,
    // which calls init on whatever it is given.
    if (found != states.end() && found->second == currentState && currentState) {
        enter(currentState);
        return;
    }
    setState(name);
}

void GameStateManager::enter(std::shared_ptr<GameState> next)
{
    if (currentState)
        currentState->exit();
    currentState = std::move(next);
    ++entryCount;
    currentState->init();
    Allocator::releaseFreeMemory();
}

void GameStateManager::shutdown()
{
    if (currentState)
        currentState->exit();
    // The state just left outlives this, because currentState still shares ownership of it until
    // reset or another entry.
    states.clear();
    closeRequested = true;
    InputManager::getInstance().clearBindings();
    GameState::clearRegistries();
    AudioManager::getInstance().stopMusic();
}

void GameStateManager::reset()
{
    states.clear();
    currentState.reset();
    closeRequested = false;
}

}
