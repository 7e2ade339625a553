#pragma once

#include "app/GameState.hpp"
#include "app/RecordStore.hpp"
#include "states/DrawnSnapshot.hpp"
#include "states/MenuButtons.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace loam {

/// The choice of garden Play opens: the shipped levels in their order, each with its title, its
/// line of description, a small picture of it and its best time, and a Back button to the start
/// screen. Mouse, keys and pads reach it as they reach the start screen.
class LevelSelectState : public GameState {
public:
    /// What the screen shows of one shipped level, read on every entry.
    struct Garden {
        /// As ShippedLevels names it, "gentle.tmj".
        std::string fileName;
        /// In the player's language.
        std::string title;
        std::string description;
        /// Whole seconds of its longest game; none when it has not been played.
        std::optional<int> bestSeconds;
        /// None when its map could not be drawn.
        std::shared_ptr<const sf::Texture> picture;
    };

    void init() override;
    /// Lets go of the pictures too, then leaves as every screen does.
    void exit() override;
    void update(float deltaTime) override;
    void draw() override;
    /// A still screen: it changes on entry and when the focus moves.
    bool hasChangedSinceDraw() const override { return drawn.differs(std::to_string(buttons.focused())); }

    /// The gardens in their order, then Back: the buttons as the focus goes through them.
    std::size_t backButton() const { return gardens.size(); }
    std::size_t focusedButton() const { return buttons.focused(); }
    const std::vector<Garden>& getGardens() const { return gardens; }

    /// The shipped levels as the screen shows them, their words in the current language, their
    /// best times from `book`; with pictures of `pictureSide` pixels a side, none for 0.
    static std::vector<Garden> readGardens(const RecordBook& book, unsigned pictureSide);
    /// "Best: <seconds>" for a garden played, "Not played yet" for one that has not been.
    static std::string recordLine(const Garden& garden);
    /// Every line the screen writes, as laid out in the design space.
    std::vector<ScreenLine> lines() const { return lines(gardens); }
    /// The lines for these gardens.
    static std::vector<ScreenLine> lines(const std::vector<Garden>& gardens);
    /// Where each button lies in the design space, in focus order.
    std::vector<sf::FloatRect> buttonAreas() const;

private:
    void drawGardens(sf::RenderTarget& target) const;

    std::vector<Garden> gardens;
    MenuButtons buttons;
    DrawnSnapshot drawn;
};

}
