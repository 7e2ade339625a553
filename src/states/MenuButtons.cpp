#include "states/MenuButtons.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/DrawStats.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Mouse.hpp>

#include <utility>

namespace loam {
namespace {

constexpr float kOutline = 8.f;
// Pale yellow stands out on the start screen's greens and on its buttons' wood.
const sf::Color kFocusColour(255, 236, 140);

}

void MenuButtons::setButtons(std::vector<sf::FloatRect> areas)
{
    buttons = std::move(areas);
    focusIndex = 0;
    heldOver.reset();
    clickSpent = false;
}

void MenuButtons::moveButtons(std::vector<sf::FloatRect> areas)
{
    buttons = std::move(areas);
    focusIndex = std::min(focusIndex, buttons.empty() ? 0 : buttons.size() - 1);
}

void MenuButtons::focus(std::size_t index)
{
    if (index < buttons.size())
        focusIndex = index;
}

std::optional<std::size_t> MenuButtons::buttonAt(sf::Vector2f point) const
{
    // Where buttons overlap, the one drawn last lies on top.
    for (std::size_t index = buttons.size(); index-- > 0;) {
        if (buttons[index].contains(point))
            return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> MenuButtons::update()
{
    sf::RenderWindow* window = InputManager::getInstance().getWindow();
    if (!window)
        return update(std::nullopt);
    return update(DesignSpace::toDesign(sf::Mouse::getPosition(*window), window->getSize()));
}

std::optional<std::size_t> MenuButtons::update(std::optional<sf::Vector2f> pointer)
{
    if (buttons.empty())
        return std::nullopt;
    const InputManager& input = InputManager::getInstance();
    const std::optional<std::size_t> pointed = pointer ? buttonAt(*pointer) : std::nullopt;
    // Only a pointer that moves takes the focus: one resting on a button must not hold it against the
    // keys, nor take it from Play when the screen opens under it.
    if (pointed && input.wasPointerMoved())
        focusIndex = *pointed;

    // The button held down comes onto a button like a click on it, once until it leaves.
    const bool down = input.isMouseDown(ActionName::LeftClick);
    if (!down)
        clickSpent = false;
    const std::optional<std::size_t> wasHeldOver = heldOver;
    heldOver = down && !clickSpent ? pointed : std::nullopt;
    if (heldOver && heldOver != wasHeldOver) {
        focusIndex = *heldOver;
        return heldOver;
    }
    // Each tap is a step, however many came within the frame; past either end the focus comes round to
    // the other, so that the last button is one step from the first. The steps come before the press:
    // quick taps of Down and Return within one frame press the button they reach.
    const long steps = static_cast<long>(input.timesPressed(ActionName::MenuDown))
        - static_cast<long>(input.timesPressed(ActionName::MenuUp));
    const long count = static_cast<long>(buttons.size());
    if (steps != 0)
        focusIndex = static_cast<std::size_t>(((static_cast<long>(focusIndex) + steps) % count + count) % count);
    if (input.wasPressed(ActionName::Accept))
        return focusIndex;
    return std::nullopt;
}

void MenuButtons::draw(sf::RenderTarget& target) const
{
    if (focusIndex >= buttons.size())
        return;
    const sf::FloatRect& area = buttons[focusIndex];
    // SFML draws an outline outside the shape: this one hugs the button.
    sf::RectangleShape outline(sf::Vector2f(area.width, area.height));
    outline.setPosition(area.left, area.top);
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineThickness(kOutline);
    outline.setOutlineColor(kFocusColour);
    target.draw(outline);
    DrawStats::addDrawCall();
}

}
