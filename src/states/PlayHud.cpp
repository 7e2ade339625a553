#include "states/PlayHud.hpp"

#include "app/ActionNames.hpp"
#include "platform/Translation.hpp"
#include "states/Palette.hpp"
#include "states/ScreenKit.hpp"

#include <string>

namespace loam {
namespace {

const sf::Vector2f kStripCorner(24.f, 24.f);
/// At the "normal" text size; the strip grows with its words.
const sf::Vector2f kStripSize(1000.f, 40.f);
/// The room kept between the strip's edge and its words.
constexpr float kMargin = 10.f;

std::string number(std::size_t value)
{
    return std::to_string(value);
}

}

std::string PlayHud::text() const
{
    // TRANSLATORS: the play strip is short: {1} is the time so far, as "83 s" or "1:23".
    const std::string time = fillIn(tr("Time {1}"), {ScreenKit::timeText(numbers.seconds)});
    const std::string plants = fillIn(tr("Plants {1} of {2}, game over below {3}"),
        {number(numbers.plantsLeft), number(numbers.plants), number(numbers.plantsNeeded)});
    const std::string water
        = fillIn(tr("Water {1}/{2}"), {std::to_string(numbers.charges), std::to_string(numbers.capacity)});
    std::string all = time + "    " + plants + "    " + water;
    // A slower garden is said, so that a time is never taken for one at the full pace.
    if (numbers.pace != Settings::fullPace)
        // TRANSLATORS: the play strip's garden pace: {1} is the pace, as "50 %".
        all += "    " + fillIn(tr("Pace {1}"), {ScreenKit::paceText(numbers.pace)});
    return all;
}

sf::FloatRect PlayHud::stripArea()
{
    return {kStripCorner, ScreenText::sized(kStripSize)};
}

std::vector<ScreenLine> PlayHud::stripLines() const
{
    const sf::FloatRect area = stripArea();
    const unsigned size = ScreenText::kSmallestSize;
    Lettering ink = ScreenText::panelInk();
    if (alerted)
        ink.fill = Palette::kAlertInk;
    return {{text(), size, sf::Vector2f(area.left + area.width / 2.f, area.top + ScreenText::sized(10.f)),
        area.width - 2.f * (ScreenText::kPanelEdge + kMargin), ink}};
}

void PlayHud::draw(sf::RenderTarget& target, const sf::Font& font) const
{
    if (alerted)
        ScreenText::drawAlertPanel(target, stripArea());
    else
        ScreenText::drawPanel(target, stripArea());
    ScreenText::drawLines(target, font, stripLines());
}

}
