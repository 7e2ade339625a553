/*
 * Builds outlined white text, measures it and draws it centred under a given top edge. Both public
 * methods share lettering for the style and place for the position; drawFitted first shrinks the
 * line and then, if need be, cuts it.
 */
#include "states/ScreenText.hpp"

#include "scene/DrawStats.hpp"

#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace loam {
namespace {

sf::Text lettering(const sf::String& text, const sf::Font& font, unsigned size)
{
    sf::Text line(text, font, size);
    line.setFillColor(sf::Color::White);
    line.setOutlineColor(sf::Color::Black);
    line.setOutlineThickness(2.f);
    return line;
}

void place(sf::RenderTarget& target, sf::Text& line, sf::Vector2f centre)
{
    const sf::FloatRect bounds = line.getLocalBounds();
    // Local bounds need not start at 0, so their left and top are subtracted; rounding puts the
    // text on whole units.
    line.setPosition(std::round(centre.x - bounds.width / 2.f - bounds.left), std::round(centre.y - bounds.top));
    target.draw(line);
    DrawStats::addDrawCall();
}

}

void ScreenText::draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, unsigned size,
    sf::Vector2f centre)
{
    sf::Text line = lettering(text, font, size);
    place(target, line, centre);
}

std::string ScreenText::drawFitted(sf::RenderTarget& target, const sf::Font& font, const std::string& text,
    unsigned size, unsigned smallest, sf::Vector2f centre, float width)
{
    // Decoded to whole characters first, so the cut below cannot split a multi-byte one.
    const sf::String whole = sf::String::fromUtf8(text.begin(), text.end());
    sf::Text line = lettering(whole, font, size);
    while (line.getLocalBounds().width > width && line.getCharacterSize() > smallest)
        line.setCharacterSize(line.getCharacterSize() - 1);
    sf::String shown = whole;
    // One more character goes per pass: "Garden" becomes "Garde...", then "Gard...". With none
    // left the loop ends at "...", even if that is still too wide.
    for (std::size_t kept = whole.getSize(); line.getLocalBounds().width > width && kept > 0;) {
        shown = whole.substring(0, --kept) + "...";
        line.setString(shown);
    }
    place(target, line, centre);
    const std::basic_string<sf::Uint8> utf8 = shown.toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

}
