#include "states/PlayHud.hpp"

#include "app/InputManager.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/DrawStats.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace loam {
namespace {

// The panels are drawn at a fraction of the design resolution and scaled up
// without smoothing, so their letters and edges are as blocky as the garden.
constexpr float kPixel = 2.f;
const sf::Vector2u kStripPixels(360, 16);
const sf::Vector2u kPausePixels(220, 76);
const sf::Vector2f kStripCorner(24.f, 24.f);
const sf::Color kPanel(16, 24, 14, 200);
const sf::Color kEdge(236, 224, 170, 255);
const sf::Color kInk(250, 244, 220, 255);

}

std::string PlayHud::text() const
{
    return "Time " + std::to_string(numbers.seconds) + " s    Plants " + std::to_string(numbers.plantsLeft) + " of "
        + std::to_string(numbers.plants) + ", game over below " + std::to_string(numbers.plantsNeeded) + "    Water "
        + std::to_string(numbers.charges) + "/" + std::to_string(numbers.capacity);
}

sf::FloatRect PlayHud::stripArea()
{
    return {kStripCorner, sf::Vector2f(kStripPixels) * kPixel};
}

void PlayHud::draw(sf::RenderTarget& target, const sf::Font& font)
{
    drawPanel(target, font, strip, kStripPixels, {{text(), 11}}, kStripCorner);
}

std::string PlayHud::resumeLine()
{
    return "Press " + InputManager::getInstance().label("pause") + " or click to resume";
}

void PlayHud::drawPausePanel(sf::RenderTarget& target, const sf::Font& font)
{
    const sf::Vector2f size = sf::Vector2f(kPausePixels) * kPixel;
    const sf::Vector2f topLeft((DesignSpace::width - size.x) / 2.f, (DesignSpace::height - size.y) / 2.f);
    drawPanel(target, font, pause, kPausePixels,
        {{"Paused", 24}, {resumeLine(), 11}, {"Escape quits", 11}}, topLeft);
}

void PlayHud::drawPanel(sf::RenderTarget& target, const sf::Font& font, Panel& shown, sf::Vector2u pixels,
    const std::vector<Line>& lines, sf::Vector2f topLeft)
{
    sf::RenderTexture& canvas = shown.canvas;
    if (canvas.getSize() != pixels) {
        shown.lines.clear();
        if (!canvas.create(pixels.x, pixels.y))
            return;
    }
    if (shown.lines != lines || shown.font != &font) {
        drawLines(canvas, font, pixels, lines);
        shown.lines = lines;
        shown.font = &font;
    }

    sf::Sprite picture(canvas.getTexture());
    picture.setPosition(topLeft);
    picture.setScale(kPixel, kPixel);
    target.draw(picture);
    DrawStats::addDrawCall();
}

void PlayHud::drawLines(
    sf::RenderTexture& canvas, const sf::Font& font, sf::Vector2u pixels, const std::vector<Line>& lines)
{
    canvas.setSmooth(false);
    canvas.clear(sf::Color::Transparent);

    sf::RectangleShape panel(sf::Vector2f(pixels) - sf::Vector2f(2.f, 2.f));
    panel.setPosition(1.f, 1.f);
    panel.setFillColor(kPanel);
    panel.setOutlineColor(kEdge);
    panel.setOutlineThickness(1.f);
    canvas.draw(panel);
    DrawStats::addDrawCall();

    float height = 0.f;
    for (const Line& line : lines)
        height += static_cast<float>(line.size) * 1.25f;
    float y = std::round((static_cast<float>(pixels.y) - height) / 2.f);
    for (const Line& line : lines) {
        sf::Text text(line.text, font, line.size);
        text.setFillColor(kInk);
        const sf::FloatRect bounds = text.getLocalBounds();
        text.setPosition(std::round((static_cast<float>(pixels.x) - bounds.width) / 2.f - bounds.left), y);
        canvas.draw(text);
        DrawStats::addDrawCall();
        y += std::round(static_cast<float>(line.size) * 1.25f);
    }
    canvas.display();
}

}
