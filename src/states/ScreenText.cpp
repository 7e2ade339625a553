#include "states/ScreenText.hpp"

#include "app/PlayerSettings.hpp"
#include "scene/DrawStats.hpp"
#include "states/Palette.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>

namespace loam {
namespace {

sf::String fromUtf8(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

std::string toUtf8(const sf::String& text)
{
    const std::basic_string<sf::Uint8> utf8 = text.toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

/// The lettering at `size` pixels of the target it is drawn on.
sf::Text lettering(const sf::String& text, const sf::Font& font, unsigned size, const Lettering& look, float scale)
{
    sf::Text line(text, font, size);
    line.setFillColor(look.fill);
    line.setOutlineColor(look.outline);
    line.setOutlineThickness(std::max(0.f, std::round(look.outlineThickness * scale * 2.f) / 2.f));
    line.setStyle(look.bold ? sf::Text::Bold : sf::Text::Regular);
    return line;
}

unsigned pixelSize(unsigned designSize, float scale)
{
    return std::max(1u, static_cast<unsigned>(std::lround(static_cast<float>(designSize) * scale)));
}

/// Shrinks `line` until it is no wider than `width` or at `smallest`; true
/// when it fits then.
bool shrinkToFit(sf::Text& line, unsigned smallest, float width)
{
    while (line.getLocalBounds().width > width && line.getCharacterSize() > smallest)
        line.setCharacterSize(line.getCharacterSize() - 1);
    return line.getLocalBounds().width <= width;
}

}

float ScreenText::textScale(TextSize size)
{
    switch (size) {
    case TextSize::Large:
        return 1.25f;
    case TextSize::Largest:
        return 1.5f;
    case TextSize::Normal:
        break;
    }
    return 1.f;
}

float ScreenText::textScale()
{
    return textScale(PlayerSettings::getInstance().get().textSize);
}

unsigned ScreenText::sized(unsigned designSize)
{
    return static_cast<unsigned>(std::lround(static_cast<float>(designSize) * textScale()));
}

float ScreenText::sized(float designLength)
{
    return designLength * textScale();
}

sf::Vector2f ScreenText::sized(sf::Vector2f designSize)
{
    return designSize * textScale();
}

float ScreenText::scaleOf(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    return static_cast<float>(target.getViewport(view).width) / view.getSize().x;
}

void ScreenText::draw(sf::RenderTarget& target, const sf::Font& font, const std::string& text, unsigned size,
    sf::Vector2f centre)
{
    drawFitted(target, font, text, size, size, centre, 1e9f);
}

std::string ScreenText::draw(sf::RenderTarget& target, const sf::Font& font, const ScreenLine& line)
{
    return drawLine(target, line.font ? *line.font : font, line, kSmallestSize);
}

void ScreenText::drawLines(sf::RenderTarget& target, const sf::Font& font, const std::vector<ScreenLine>& lines)
{
    for (const ScreenLine& line : lines)
        draw(target, font, line);
}

std::string ScreenText::drawFitted(sf::RenderTarget& target, const sf::Font& font, const std::string& text,
    unsigned size, unsigned smallest, sf::Vector2f centre, float width)
{
    return drawLine(target, font, ScreenLine {text, size, centre, width, Lettering {}}, smallest);
}

unsigned ScreenText::fittingSize(const sf::Font& font, const ScreenLine& line)
{
    sf::Text text = lettering(fromUtf8(line.text), line.font ? *line.font : font, sized(line.size), line.look, textScale());
    return shrinkToFit(text, sized(kSmallestSize), line.width) ? text.getCharacterSize() : 0;
}

std::vector<ScreenLine> ScreenText::wrapped(const sf::Font& font, const ScreenLine& line, float pitch)
{
    // Measured in the design space, a line may come out a little wider on a window whose pixel
    // sizes round up: a line is broken while it is near its width, not only past it.
    const auto fits = [&font](ScreenLine candidate) {
        candidate.width *= 0.94f;
        return fittingSize(font, candidate) != 0;
    };
    if (fits(line))
        return {line};
    // A "/" between two names stays at the end of the first.
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= line.text.size();) {
        const std::size_t space = std::min(line.text.find(' ', start), line.text.size());
        const std::string word = line.text.substr(start, space - start);
        if (word == "/" && !words.empty())
            words.back() += " /";
        else if (!word.empty())
            words.push_back(word);
        start = space + 1;
    }
    std::vector<ScreenLine> all;
    ScreenLine next = line;
    next.text.clear();
    for (const std::string& word : words) {
        ScreenLine longer = next;
        longer.text += (next.text.empty() ? "" : " ") + word;
        if (next.text.empty() || fits(longer)) {
            next = longer;
            continue;
        }
        all.push_back(next);
        next.text = word;
        next.at.y += sized(pitch);
    }
    if (!next.text.empty() || all.empty())
        all.push_back(next);
    // One size for the lines of one text: the size the widest of them fits at.
    unsigned size = line.size;
    for (const ScreenLine& each : all) {
        ScreenLine narrower = each;
        narrower.width *= 0.94f;
        const unsigned written = fittingSize(font, narrower);
        if (written != 0)
            size = std::min(size, std::max(kSmallestSize, static_cast<unsigned>(static_cast<float>(written) / textScale())));
    }
    for (ScreenLine& each : all)
        each.size = size;
    return all;
}

std::string ScreenText::drawLine(
    sf::RenderTarget& target, const sf::Font& font, const ScreenLine& line, unsigned smallest)
{
    const sf::View design = target.getView();
    const float scale = scaleOf(target);
    const float width = line.width * scale;
    const sf::String whole = fromUtf8(line.text);
    sf::Text text = lettering(whole, font, pixelSize(sized(line.size), scale), line.look, scale * textScale());
    shrinkToFit(text, pixelSize(sized(smallest), scale), width);
    sf::String shown = whole;
    for (std::size_t kept = whole.getSize(); text.getLocalBounds().width > width && kept > 0;) {
        shown = whole.substring(0, --kept) + "...";
        text.setString(shown);
    }

    // The design position through the view to a window pixel, where the
    // letters are placed on whole pixels so that their edges stay sharp.
    const sf::Vector2f exact = sf::Vector2f(target.getViewport(design).left, target.getViewport(design).top)
        + (line.at - design.getCenter() + design.getSize() / 2.f) * scale;
    // Lines are set by the top of a capital, so that lines side by side share
    // a baseline whatever letters they hold.
    const sf::FloatRect bounds = text.getLocalBounds();
    const float left = line.look.centred ? exact.x - bounds.width / 2.f : exact.x;
    const unsigned pixels = text.getCharacterSize();
    const float capitalTop = static_cast<float>(pixels) + font.getGlyph('H', pixels, line.look.bold).bounds.top;
    text.setPosition(std::round(left - bounds.left), std::round(exact.y - capitalTop));

    const sf::Vector2f size(target.getSize());
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
    target.draw(text);
    DrawStats::addDrawCall();
    target.setView(design);
    return toUtf8(shown);
}

void ScreenText::drawBox(
    sf::RenderTarget& target, const sf::FloatRect& area, sf::Color fill, sf::Color edgeColour, float edge)
{
    // SFML draws an outline outside its shape: the shape is shrunk so that the edge stays inside the area.
    sf::RectangleShape box(sf::Vector2f(area.width - 2.f * edge, area.height - 2.f * edge));
    box.setPosition(area.left + edge, area.top + edge);
    box.setFillColor(fill);
    box.setOutlineColor(edgeColour);
    box.setOutlineThickness(edge);
    target.draw(box);
    DrawStats::addDrawCall();
}

void ScreenText::drawPanel(sf::RenderTarget& target, const sf::FloatRect& area)
{
    drawBox(target, area, Palette::kPanel, Palette::kPanelEdge, kPanelEdge);
}

void ScreenText::drawAlertPanel(sf::RenderTarget& target, const sf::FloatRect& area)
{
    drawBox(target, area, Palette::kPanel, Palette::kAlertInk, 2.f * kPanelEdge);
}

Lettering ScreenText::panelInk()
{
    Lettering look;
    look.fill = Palette::kPanelInk;
    look.outlineThickness = 0.f;
    return look;
}

}
