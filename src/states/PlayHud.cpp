#include "states/PlayHud.hpp"

#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "states/BindingNames.hpp"
#include "states/Palette.hpp"


#include <string>

namespace loam {
namespace {

const sf::Vector2f kStripCorner(24.f, 24.f);
const sf::Vector2f kStripSize(720.f, 32.f);
const sf::Vector2f kPauseSize(560.f, 400.f);
/// The pause menu's buttons: their size, the first one's top below the panel's, and the step between them.
const sf::Vector2f kPauseButton(460.f, 64.f);
constexpr float kPauseButtonsTop = 100.f;
constexpr float kPauseButtonPitch = 80.f;
/// The room kept between the panels' edge and the words.
constexpr float kMargin = 10.f;

std::string number(std::size_t value)
{
    return std::to_string(value);
}

}

std::string PlayHud::text() const
{
    // TRANSLATORS: the play strip is short: {1} is the seconds so far, in a unit's sign.
    const std::string time = fillIn(tr("Time {1} s"), {std::to_string(numbers.seconds)});
    const std::string plants = fillIn(tr("Plants {1} of {2}, game over below {3}"),
        {number(numbers.plantsLeft), number(numbers.plants), number(numbers.plantsNeeded)});
    const std::string water
        = fillIn(tr("Water {1}/{2}"), {std::to_string(numbers.charges), std::to_string(numbers.capacity)});
    return time + "    " + plants + "    " + water;
}

sf::FloatRect PlayHud::stripArea()
{
    return {kStripCorner, kStripSize};
}

sf::FloatRect PlayHud::pauseArea()
{
    return {sf::Vector2f((DesignSpace::width - kPauseSize.x) / 2.f, (DesignSpace::height - kPauseSize.y) / 2.f),
        kPauseSize};
}

std::string PlayHud::resumeLine()
{
    // TRANSLATORS: the pause menu's first button; {1} is the key that pauses and resumes.
    return fillIn(tr("Resume ({1})"), {boundKeys("pause")});
}

std::vector<sf::FloatRect> PlayHud::pauseButtonAreas()
{
    const sf::FloatRect panel = pauseArea();
    std::vector<sf::FloatRect> areas;
    for (int index = 0; index < 3; ++index) {
        areas.emplace_back(panel.left + (panel.width - kPauseButton.x) / 2.f,
            panel.top + kPauseButtonsTop + static_cast<float>(index) * kPauseButtonPitch, kPauseButton.x,
            kPauseButton.y);
    }
    return areas;
}

std::vector<ScreenLine> PlayHud::stripLines() const
{
    const sf::FloatRect area = stripArea();
    const unsigned size = 22;
    // Capitals about 16 px high, in the middle of the strip.
    return {{text(), size, sf::Vector2f(area.left + area.width / 2.f, area.top + 8.f),
        area.width - 2.f * (ScreenText::kPanelEdge + kMargin), ScreenText::panelInk()}};
}

std::vector<ScreenLine> PlayHud::pauseLines()
{
    const sf::FloatRect area = pauseArea();
    const Lettering ink = ScreenText::panelInk();
    const float width = area.width - 2.f * (ScreenText::kPanelEdge + kMargin);
    const float x = area.left + area.width / 2.f;
    const std::vector<sf::FloatRect> buttons = pauseButtonAreas();
    const auto onButton = [&](std::size_t index, const std::string& word) {
        const sf::FloatRect& button = buttons[index];
        return ScreenLine {word, 30, sf::Vector2f(x, button.top + 12.f), button.width - 2.f * kMargin, ink};
    };
    return {
        {tr("Paused"), 48, sf::Vector2f(x, area.top + 26.f), width, ink},
        onButton(kResumeButton, resumeLine()),
        onButton(kOptionsButton, tr("Options")),
        onButton(kQuitButton, tr("Quit to the start screen")),
        // TRANSLATORS: {1} is the key that quits, Esc.
        {fillIn(tr("{1} quits"), {boundKeys("Esc")}), 22, sf::Vector2f(x, area.top + area.height - 44.f), width,
            ink},
    };
}

void PlayHud::draw(sf::RenderTarget& target, const sf::Font& font) const
{
    ScreenText::drawPanel(target, stripArea());
    ScreenText::drawLines(target, font, stripLines());
}

void PlayHud::drawPausePanel(sf::RenderTarget& target, const sf::Font& font) const
{
    ScreenText::drawPanel(target, pauseArea());
    for (const sf::FloatRect& area : pauseButtonAreas())
        ScreenText::drawBox(target, area, Palette::kButtonFill);
    ScreenText::drawLines(target, font, pauseLines());
}

}
