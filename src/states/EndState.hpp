#pragma once

#include "app/GameState.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

namespace loam {

/// The end screen: a picture with the time the garden lasted in whole seconds, in a box of its
/// own; returns to the menu by itself after seven seconds.
class EndState : public GameState {
public:
    void init() override;
    void update(float deltaTime) override;
    void draw() override;
    /// The picture and the number change only on entry.
    bool hasChangedSinceDraw() const override { return drawn.differs(std::to_string(secondsSurvived)); }

    int getSecondsSurvived() const { return secondsSurvived; }
    /// What the screen says of the best time: "New best!" when this game is
    /// it, else "Best: <seconds>"; empty when no game was recorded, or when
    /// this game beat the best but could not be saved.
    std::string bestLine() const;
    /// The screen's words as laid out on its picture: the title, the
    /// time and what it is, the best time and the closing line.
    std::vector<ScreenLine> lines() const;
    /// The design-space box the time is written in: the picture's own, painted opaque over it.
    static sf::FloatRect timeBox();
    /// The dark boxes the title and the closing line are written on.
    static sf::FloatRect titleBox();
    static sf::FloatRect closingBox();

private:
    int secondsSurvived = 0;
    float returnTimer = 0.f;
    DrawnSnapshot drawn;
};

}
