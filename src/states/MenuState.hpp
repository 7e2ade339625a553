#pragma once

#include "app/GameState.hpp"

namespace loam {

/// The start screen: a background picture, Play and Exit buttons, looping music.
class MenuState : public GameState {
public:
    void init() override;
    /// Empties the object registry, the draw layers and the asset cache;
    /// the play state leaves the same way.
    void exit() override;
    void update(float deltaTime) override;
    /// Clears to black, draws every layer and presents; shared with the play state.
    void draw() override;

    /// The menu's exit and draw, which the play state shares.
    static void clearRegistries();
    static void drawLayers();
};

}
