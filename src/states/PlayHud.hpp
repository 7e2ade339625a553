#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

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

    bool operator==(const HudNumbers& other) const
    {
        return seconds == other.seconds && plantsLeft == other.plantsLeft && plants == other.plants
            && plantsNeeded == other.plantsNeeded && charges == other.charges && capacity == other.capacity;
    }
};

/// The strip in the top-left corner during play, and the panel shown while
/// the game is paused. Both are drawn in the design space (the caller sets
/// its view), over the world, in chunky pixels like the garden's own.
class PlayHud {
public:
    void show(const HudNumbers& shown) { numbers = shown; }
    const HudNumbers& getNumbers() const { return numbers; }
    /// The strip's text as the player reads it.
    std::string text() const;

    void draw(sf::RenderTarget& target, const sf::Font& font);
    void drawPausePanel(sf::RenderTarget& target, const sf::Font& font);
    /// How the pause panel says to resume, with the key or pad button bound now.
    static std::string resumeLine();

    /// The design-space rectangle the strip covers.
    static sf::FloatRect stripArea();

private:
    struct Line {
        std::string text;
        unsigned size;

        bool operator==(const Line& other) const { return text == other.text && size == other.size; }
    };
    /// A panel's picture and what it was drawn with: its text changes a few
    /// times a second at most, so it is drawn again only then.
    struct Panel {
        sf::RenderTexture canvas;
        std::vector<Line> lines;
        const sf::Font* font = nullptr;
    };
    /// Draws `lines` centred on a dark panel of `pixels` (before scaling) in
    /// the panel's canvas unless it holds them already, then the canvas scaled
    /// up at `topLeft`.
    static void drawPanel(sf::RenderTarget& target, const sf::Font& font, Panel& panel, sf::Vector2u pixels,
        const std::vector<Line>& lines, sf::Vector2f topLeft);

    static void drawLines(sf::RenderTexture& canvas, const sf::Font& font, sf::Vector2u pixels,
        const std::vector<Line>& lines);

    HudNumbers numbers;
    Panel strip;
    Panel pause;
};

}
