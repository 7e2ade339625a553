#pragma once

#include "app/GameState.hpp"
#include "app/SoundEffect.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

namespace loam {

/// The end screen: a picture with the time the garden lasted in whole seconds, in a box of its
/// own. Return, Space or the pad's A plays the same garden again at once; Backspace or the pad's B
/// opens the choice of garden (the start screen after a designer's level); with no key pressed on
/// it, it returns to the menu by itself after seven seconds.
class EndState : public GameState {
public:
    void init() override;
    void update(float deltaTime) override;
    void draw() override;
    /// Its words change on entry, and the keys' names when the pad or the keys speak.
    bool hasChangedSinceDraw() const override { return drawn.differs(snapshot()); }

    int getSecondsSurvived() const { return secondsSurvived; }
    /// What the screen says of the best time: "New best!" when this game is
    /// it, else "Best: <seconds>", each with the pace when the game's was not
    /// the full one; empty when no game was recorded, or when this game beat
    /// the best but could not be saved.
    std::string bestLine() const;
    /// The medal this game reached and how far the next one is, as "Silver! 24 s to gold"; empty
    /// when its garden has no medals.
    std::string medalLine() const;
    /// The screen's words as laid out on its picture: the title, the medal, the
    /// time and what it is, the best time, the keys and the closing line.
    std::vector<ScreenLine> lines() const;
    /// The design-space box the time is written in: the picture's own, painted opaque over it.
    static sf::FloatRect timeBox();
    /// The few notes the screen comes up with, before its quiet dusk.
    const SoundEffect& getSting() const { return sting; }
    /// Which keys, or pad buttons once the pad speaks, play again and open the choice of garden.
    static std::string keysLine();
    /// The dark boxes the title and the closing lines are written on.
    static sf::FloatRect titleBox();
    static sf::FloatRect closingBox();

private:
    void startSound();
    std::string snapshot() const;

    int secondsSurvived = 0;
    float returnTimer = 0.f;
    DrawnSnapshot drawn;
    SoundEffect sting;
};

}
