#pragma once

#include "app/Settings.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace loam {

/// What the play HUD shows.
struct HudNumbers {
    /// Whole seconds the garden has lasted so far.
    int seconds = 0;
    std::size_t plantsLeft = 0;
    /// The plants the level started with.
    std::size_t plants = 0;
    /// The game ends as soon as fewer plants than this are left.
    std::size_t plantsNeeded = 0;
    int charges = 0;
    int capacity = 0;
    /// The garden pace in percent; shown only when it is not the full pace.
    int pace = Settings::fullPace;

    bool operator==(const HudNumbers& other) const
    {
        return seconds == other.seconds && plantsLeft == other.plantsLeft && plants == other.plants
            && plantsNeeded == other.plantsNeeded && charges == other.charges && capacity == other.capacity
            && pace == other.pace;
    }
};

/// The strip in the top-left corner during play, laid out in the design space (the caller sets
/// its view) and drawn over the world, its words at the window's own pixels.
class PlayHud {
public:
    void show(const HudNumbers& shown) { numbers = shown; }
    const HudNumbers& getNumbers() const { return numbers; }
    /// While a loss is fresh the strip is written in the alert's ink inside a thicker edge of it,
    /// so that its count is seen to change.
    void alert(bool on) { alerted = on; }
    bool isAlerted() const { return alerted; }
    /// The strip's text as the player reads it, in the player's language.
    std::string text() const;

    void draw(sf::RenderTarget& target, const sf::Font& font) const;

    /// The design-space rectangle the strip covers.
    static sf::FloatRect stripArea();
    /// The strip's line, laid out in its panel.
    std::vector<ScreenLine> stripLines() const;

private:
    HudNumbers numbers;
    bool alerted = false;
};

}
