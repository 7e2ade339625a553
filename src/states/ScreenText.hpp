#pragma once

#include "app/Settings.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <memory>
#include <string>
#include <vector>

namespace loam {

/// How a line of the screens' lettering looks: by default white with a black
/// outline, as the end screen writes its number, centred on its x.
struct Lettering {
    sf::Color fill = sf::Color::White;
    sf::Color outline = sf::Color::Black;
    /// In design pixels; 0 for none.
    float outlineThickness = 2.f;
    bool bold = false;
    /// Centred on the line's x, or starting there.
    bool centred = true;
};

/// A line a screen writes, laid out in the design space: its UTF-8 words,
/// its character size, where its letters' top edge goes and the width it
/// must stay within.
struct ScreenLine {
    std::string text;
    unsigned size = 0;
    sf::Vector2f at;
    float width = 0.f;
    Lettering look;
    /// A font of its own, for words the screen's font has not the letters of; none for the screen's.
    std::shared_ptr<const sf::Font> font = nullptr;
};

/// Writes the screens' lines sharp on every screen: a line is laid out in the
/// target's current view (the design space), and drawn in the target's own
/// pixels at its size times the view's scale, never scaled as a picture.
class ScreenText {
public:
    /// The least size any line is laid out at at the "normal" text size: 27 px of the 1920 x 1080
    /// design space, whose capitals stand 12 px tall on a 1280 x 800 screen.
    static constexpr unsigned kSmallestSize = 27;

    /// How much larger than laid out every line is written, and the boxes that hold words grow:
    /// the player's text size, 1 at "normal".
    static float textScale();
    static float textScale(TextSize size);
    /// A size or length of the layout at the player's text size.
    static unsigned sized(unsigned designSize);
    static float sized(float designLength);
    static sf::Vector2f sized(sf::Vector2f designSize);

    /// Draws `text` centred on x = `centre`.x with its top at `centre`.y.
    static void draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, unsigned size,
        sf::Vector2f centre);

    /// As draw, for a UTF-8 line that must stay within `width`: at `size`
    /// where it fits, else at the largest size from `smallest` up that
    /// fits, else at `smallest` and cut short with "...". Returns the text as
    /// drawn. Both sizes are the layout's, written at the player's text size.
    static std::string drawFitted(sf::RenderTarget& target, const sf::Font& font, const std::string& text,
        unsigned size, unsigned smallest, sf::Vector2f centre, float width);

    /// drawFitted for a laid-out line, shrunk no further than kSmallestSize.
    static std::string draw(sf::RenderTarget& target, const sf::Font& font, const ScreenLine& line);
    /// Each of a screen's lines, in their order.
    static void drawLines(sf::RenderTarget& target, const sf::Font& font, const std::vector<ScreenLine>& lines);

    /// The size a line is written at in the design space at the player's text size: its own where
    /// it fits its width, else the largest from kSmallestSize up that does; 0 when it does not fit
    /// even at kSmallestSize.
    static unsigned fittingSize(const sf::Font& font, const ScreenLine& line);
    /// `line` as it is written within its width without shrinking below kSmallestSize: itself
    /// where it fits, else broken between its words into lines that do, each `pitch` design
    /// pixels at the layout's text size below the one before. A word wider than the width on its
    /// own keeps a line of its own.
    static std::vector<ScreenLine> wrapped(const sf::Font& font, const ScreenLine& line, float pitch);

    /// A box of the screens' panels, rows and buttons: `area` filled, with an
    /// edge of `edge` pixels inside it; one draw call.
    static void drawBox(sf::RenderTarget& target, const sf::FloatRect& area, sf::Color fill,
        sf::Color edgeColour = sf::Color::Transparent, float edge = 0.f);
    /// The edge of a panel over the garden, in design pixels inside its area.
    static constexpr float kPanelEdge = 2.f;
    /// A panel over the garden, as the play strip and the pause menu lie: the palette's panel
    /// colours, with an edge of kPanelEdge.
    static void drawPanel(sf::RenderTarget& target, const sf::FloatRect& area);
    /// Such a panel telling of trouble: its fill inside a thicker edge in the palette's alert ink.
    static void drawAlertPanel(sf::RenderTarget& target, const sf::FloatRect& area);
    /// The words on such a panel.
    static Lettering panelInk();

    /// Window pixels per design pixel in the target's current view.
    static float scaleOf(const sf::RenderTarget& target);

private:
    static std::string drawLine(
        sf::RenderTarget& target, const sf::Font& font, const ScreenLine& line, unsigned smallest);
};

}
