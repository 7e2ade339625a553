#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>

namespace loam {

/// A line of the screens' own lettering: white with a black outline, as the
/// end screen writes its number.
class ScreenText {
public:
    /// Draws `text` centred on x = `centre`.x with its top at `centre`.y, in
    /// the target's current view.
    static void draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, unsigned size,
        sf::Vector2f centre);

    /// As draw, for a UTF-8 line that must stay within `width`: at `size`
    /// where it fits, else at the largest size from `smallest` up that
    /// fits, else at `smallest` and cut short with "...". Returns the text as
    /// drawn.
    static std::string drawFitted(sf::RenderTarget& target, const sf::Font& font, const std::string& text,
        unsigned size, unsigned smallest, sf::Vector2f centre, float width);
};

}
