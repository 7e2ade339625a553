#pragma once

#include "app/GameState.hpp"

namespace loam {

/// The end screen: a picture with the whole seconds the garden lasted;
/// returns to the menu by itself after seven seconds.
class EndState : public GameState {
public:
    void init() override;
    void exit() override;
    void update(float deltaTime) override;
    void draw() override;

    int getSecondsSurvived() const { return secondsSurvived; }

private:
    int secondsSurvived = 0;
    float returnTimer = 0.f;
};

}
