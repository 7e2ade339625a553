#pragma once

#include "app/GameState.hpp"

#include <map>
#include <memory>
#include <string>

namespace loam {

/// Keeps the states by name, switches between them at once, and performs
/// the orderly shutdown that precedes closing the window.
class GameStateManager {
public:
    static GameStateManager& getInstance();

    void registerState(const std::string& name, std::shared_ptr<GameState> state);
    /// Runs the old state's exit() and the new state's init() inside the call.
    void setState(const std::string& name);
    /// As setState, but a state that is current is left and entered afresh.
    void restartState(const std::string& name);
    /// Leaves the current state, forgets every state, forgets the input bindings, empties the
    /// registries as every state's exit does, and requests the window to close.
    void shutdown();
    bool isCloseRequested() const { return closeRequested; }
    std::shared_ptr<GameState> getCurrentState() const { return currentState; }
    /// How many times a state has been entered so far, re-entries and restarts included: a caller
    /// that reads it before and after a call learns whether a state was entered meanwhile.
    unsigned long getEntryCount() const { return entryCount; }

    /// Forgets everything, for tests that run several programs in one process.
    void reset();

private:
    GameStateManager() = default;
    /// Leaves the current state, if any, and enters `next`, which may be the same state again.
    void enter(std::shared_ptr<GameState> next);

    bool closeRequested = false;
    std::map<std::string, std::shared_ptr<GameState>> states;
    std::shared_ptr<GameState> currentState;
    unsigned long entryCount = 0;
};

}
