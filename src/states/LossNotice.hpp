#pragma once

#include "platform/Clock.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace loam {

/// The notice beside the play strip that a plant was lost, in view or not, and how many are left.
/// It shows for kShowSeconds of play time, so it stands still while the game is paused; a loss
/// while one shows takes its place with the new count.
class LossNotice {
public:
    static constexpr float kShowSeconds = 4.f;

    /// A new game of `plants` plants: no notice shown.
    void start(std::size_t plants);
    /// Called once an update of play, after its rules, with the plants left now.
    void update(std::size_t plantsLeft);

    bool isShown() const { return lost > 0; }
    /// "A plant was lost: 13 of 16 left" in the player's language; "" when none shows.
    std::string text() const;

    /// The design-space rectangle the notice covers: right of the strip, on its row.
    static sf::FloatRect area();
    /// The notice's line, laid out in its box.
    std::vector<ScreenLine> lines() const;
    /// Draws the notice shown, if any; the target's view is the design space's.
    void draw(sf::RenderTarget& target, const sf::Font& font) const;

private:
    std::size_t plants = 0;
    std::size_t plantsBefore = 0;
    std::size_t plantsLeft = 0;
    /// The plants the notice tells of, lost in one update; 0 while none shows.
    std::size_t lost = 0;
    Clock shownFor {Clock::Counts::PlayTime};
};

}
