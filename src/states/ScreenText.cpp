#include "states/ScreenText.hpp"

#include "scene/DrawStats.hpp"

#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace loam {

void ScreenText::draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, unsigned size,
    sf::Vector2f centre)
{
    sf::Text line(text, font, size);
    line.setFillColor(sf::Color::White);
    line.setOutlineColor(sf::Color::Black);
    line.setOutlineThickness(2.f);
    const sf::FloatRect bounds = line.getLocalBounds();
    line.setPosition(std::round(centre.x - bounds.width / 2.f - bounds.left), std::round(centre.y - bounds.top));
    target.draw(line);
    DrawStats::addDrawCall();
}

}
