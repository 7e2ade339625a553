#include "states/LossNotice.hpp"

#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "states/Palette.hpp"
#include "states/PlayHud.hpp"

#include <string>

namespace loam {
namespace {

/// The room between the strip and the notice, and between the notice's edge and its words.
constexpr float kGap = 12.f;
constexpr float kMargin = 10.f;
/// At the "normal" text size; the box grows with its words.
constexpr float kWidth = 760.f;

}

void LossNotice::start(std::size_t plantsAtStart)
{
    plants = plantsBefore = plantsLeft = plantsAtStart;
    lost = 0;
}

void LossNotice::update(std::size_t left)
{
    if (left < plantsBefore) {
        lost = plantsBefore - left;
        plantsLeft = left;
        shownFor.restart();
    } else if (lost > 0 && shownFor.getElapsedTime().asSeconds() >= kShowSeconds) {
        lost = 0;
    }
    plantsBefore = left;
}

std::string LossNotice::text() const
{
    if (lost == 0)
        return "";
    // TRANSLATORS: beside the play strip when plants are lost: {1} of them, {2} left of the {3} the garden began with.
    return fillIn(trn("A plant was lost: {2} of {3} left", "{1} plants were lost: {2} of {3} left", lost),
        {std::to_string(lost), std::to_string(plantsLeft), std::to_string(plants)});
}

sf::FloatRect LossNotice::area()
{
    const sf::FloatRect strip = PlayHud::stripArea();
    const float width = ScreenText::sized(kWidth);
    // Beside the strip while both fit across the screen, under it once larger words make them too wide.
    if (strip.left + strip.width + kGap + width <= static_cast<float>(DesignSpace::width) - strip.left)
        return {strip.left + strip.width + kGap, strip.top, width, strip.height};
    return {strip.left, strip.top + strip.height + kGap, width, strip.height};
}

std::vector<ScreenLine> LossNotice::lines() const
{
    const sf::FloatRect box = area();
    Lettering ink = ScreenText::panelInk();
    ink.fill = Palette::kAlertInk;
    ink.bold = true;
    // As the strip's words, in the middle of the box.
    return {{text(), ScreenText::kSmallestSize, sf::Vector2f(box.left + box.width / 2.f, box.top + ScreenText::sized(10.f)),
        box.width - 2.f * (ScreenText::kPanelEdge + kMargin), ink}};
}

void LossNotice::draw(sf::RenderTarget& target, const sf::Font& font) const
{
    if (!isShown())
        return;
    ScreenText::drawAlertPanel(target, area());
    ScreenText::drawLines(target, font, lines());
}

}
