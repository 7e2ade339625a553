#include "states/PauseMenu.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "states/BindingNames.hpp"
#include "states/Palette.hpp"

namespace loam {
namespace {

/// At the "normal" text size; the panel and its buttons grow with their words.
const sf::Vector2f kSize(560.f, 400.f);
/// The buttons: their size, the first one's top below the panel's, and the step between them.
const sf::Vector2f kButton(460.f, 64.f);
constexpr float kButtonsTop = 100.f;
constexpr float kButtonPitch = 80.f;
/// The room kept between the panel's edge, or a button's, and the words.
constexpr float kMargin = 10.f;

}

void PauseMenu::reset()
{
    buttons.setButtons(buttonAreas());
    optionsHost.close();
}

void PauseMenu::open()
{
    buttons.focus(kResumeButton);
    drawn.forget();
}

std::optional<PauseMenu::Choice> PauseMenu::update()
{
    if (optionsHost.update(buttons))
        return std::nullopt;
    // The options just closed may have changed the text size, and with it where the buttons lie.
    buttons.moveButtons(buttonAreas());
    if (InputManager::getInstance().wasPressed(ActionName::Back))
        return Choice::Resume;
    const auto pressed = buttons.update();
    if (pressed == kResumeButton)
        return Choice::Resume;
    if (pressed == kOptionsButton)
        optionsHost.open();
    else if (pressed == kQuitButton)
        return Choice::Quit;
    return std::nullopt;
}

std::string PauseMenu::resumeLine()
{
    // TRANSLATORS: the pause menu's first button; {1} is the key that pauses and resumes.
    return fillIn(tr("Resume ({1})"), {boundKeys(ActionName::Pause)});
}

sf::FloatRect PauseMenu::area()
{
    const sf::Vector2f size = ScreenText::sized(kSize);
    return {sf::Vector2f((DesignSpace::width - size.x) / 2.f, (DesignSpace::height - size.y) / 2.f), size};
}

std::vector<sf::FloatRect> PauseMenu::buttonAreas()
{
    const sf::FloatRect panel = area();
    std::vector<sf::FloatRect> areas;
    const sf::Vector2f button = ScreenText::sized(kButton);
    for (int index = 0; index < 3; ++index) {
        areas.emplace_back(sf::Vector2f(panel.left + (panel.width - button.x) / 2.f,
                               panel.top + ScreenText::sized(kButtonsTop + static_cast<float>(index) * kButtonPitch)),
            button);
    }
    return areas;
}

std::vector<ScreenLine> PauseMenu::lines()
{
    const sf::FloatRect panel = area();
    const float width = panel.width - 2.f * (ScreenText::kPanelEdge + kMargin);
    const float x = panel.left + panel.width / 2.f;
    const Lettering ink = ScreenText::panelInk();
    const std::vector<sf::FloatRect> areas = buttonAreas();
    const auto onButton = [&](std::size_t index, const std::string& word) {
        const sf::FloatRect& button = areas[index];
        return ScreenLine {word, 30, sf::Vector2f(x, button.top + ScreenText::sized(12.f)), button.width - 2.f * kMargin, ink};
    };
    return {
        {tr("Paused"), 48, sf::Vector2f(x, panel.top + ScreenText::sized(26.f)), width, ink},
        onButton(kResumeButton, resumeLine()),
        onButton(kOptionsButton, tr("Options")),
        onButton(kQuitButton, tr("Quit to the start screen")),
        // TRANSLATORS: {1} is the key that quits, Esc.
        {fillIn(tr("{1} quits"), {boundKeys(ActionName::Escape)}), ScreenText::kSmallestSize, sf::Vector2f(x, panel.top + panel.height - ScreenText::sized(48.f)),
            width, ink},
    };
}

std::string PauseMenu::snapshot() const
{
    // The resume line follows the device last used.
    return std::to_string(buttons.focused()) + (optionsHost.isOpen() ? " options\n" : "\n") + resumeLine();
}

bool PauseMenu::hasChangedSinceDraw() const
{
    return drawn.differs(snapshot()) || optionsHost.hasChangedSinceDraw();
}

void PauseMenu::draw(sf::RenderTarget& target, const sf::Font& font)
{
    drawn.take(snapshot());
    if (optionsHost.isOpen()) {
        optionsHost.draw(target, font);
        return;
    }
    ScreenText::drawPanel(target, area());
    for (const sf::FloatRect& button : buttonAreas())
        ScreenText::drawBox(target, button, Palette::kButtonFill);
    ScreenText::drawLines(target, font, lines());
    buttons.draw(target);
}

}
