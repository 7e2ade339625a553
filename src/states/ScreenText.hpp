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
};

}
