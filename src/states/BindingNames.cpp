#include "states/BindingNames.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "platform/PadEvent.hpp"
#include "platform/Translation.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

namespace loam {
namespace {

/// The one place that asks which codes an action is bound to: the keys, or
/// for a mouse action its buttons.
std::vector<int> boundCodes(const std::string& action)
{
    return InputManager::getInstance().keysOf(action);
}

std::string buttonName(int button)
{
    // TRANSLATORS: the mouse's buttons, as the How-to-play panel names them.
    switch (button) {
    case sf::Mouse::Left:
        return tr("Left click");
    case sf::Mouse::Right:
        return tr("Right click");
    case sf::Mouse::Middle:
        return tr("Middle click");
    default:
        return fillIn(tr("Mouse button {1}"), {std::to_string(button + 1)});
    }
}

}

std::string keyName(int code)
{
    using K = sf::Keyboard;
    if (code >= K::A && code <= K::Z)
        return std::string(1, static_cast<char>('A' + (code - K::A)));
    if (code >= K::Num0 && code <= K::Num9)
        return std::string(1, static_cast<char>('0' + (code - K::Num0)));
    if (code >= K::F1 && code <= K::F15)
        return "F" + std::to_string(code - K::F1 + 1);
    if (code >= K::Numpad0 && code <= K::Numpad9)
        return fillIn(tr("Keypad {1}"), {std::to_string(code - K::Numpad0)});
    // TRANSLATORS: keys as their caps are printed on keyboards of your language.
    switch (code) {
    case K::Escape:
        return tr("Esc");
    case K::Space:
        return tr("Space");
    case K::Enter:
        return tr("Enter");
    case K::Tab:
        return tr("Tab");
    case K::Backspace:
        return tr("Backspace");
    case K::LShift:
    case K::RShift:
        return tr("Shift");
    case K::LControl:
    case K::RControl:
        return tr("Ctrl");
    case K::LAlt:
    case K::RAlt:
        return tr("Alt");
    case K::Left:
        return tr("Left");
    case K::Right:
        return tr("Right");
    case K::Up:
        return tr("Up");
    case K::Down:
        return tr("Down");
    default:
        return fillIn(tr("Key {1}"), {std::to_string(code)});
    }
}

std::string padButtonName(int code)
{
    // TRANSLATORS: a pad's buttons and its stick, as the controls page and the prompts name them.
    switch (code) {
    case static_cast<int>(PadButton::Back):
        return tr("Back");
    case static_cast<int>(PadButton::Guide):
        return tr("Guide");
    case static_cast<int>(PadButton::Start):
        return tr("Start");
    case static_cast<int>(PadButton::DpadUp):
        return tr("D-pad up");
    case static_cast<int>(PadButton::DpadDown):
        return tr("D-pad down");
    case static_cast<int>(PadButton::DpadLeft):
        return tr("D-pad left");
    case static_cast<int>(PadButton::DpadRight):
        return tr("D-pad right");
    case InputNames::kStickLeft:
    case InputNames::kStickRight:
    case InputNames::kStickUp:
    case InputNames::kStickDown:
        return tr("Left stick");
    default:
        // The letters and the shoulders' and sticks' short names, as the pad prints them.
        return InputNames::padLabel(code);
    }
}

std::vector<std::string> boundKeyNames(const std::string& action)
{
    std::vector<std::string> names;
    const InputManager& input = InputManager::getInstance();
    // Once the pad speaks, the prompts name its buttons; a key press brings the keys back.
    if (input.isPadInUse()) {
        for (int button : input.padButtonsOf(action))
            names.push_back(padButtonName(button));
        if (!names.empty())
            return names;
    }
    for (int code : boundCodes(action))
        names.push_back(keyName(code));
    return names;
}

std::vector<std::string> boundButtonNames(const std::string& action)
{
    std::vector<std::string> names;
    for (int button : boundCodes(action))
        names.push_back(buttonName(button));
    return names;
}

std::string keysOnly(const std::string& action)
{
    std::vector<std::string> names;
    if (action == ActionName::Axe)
        names = boundButtonNames(ActionName::LeftClick);
    for (int code : boundCodes(action))
        names.push_back(keyName(code));
    if (names.empty())
        return "-";
    std::string joined = names.front();
    for (std::size_t i = 1; i < names.size(); ++i)
        joined += " / " + names[i];
    return joined;
}

std::string boundKeys(const std::string& action)
{
    const std::vector<std::string> names = boundKeyNames(action);
    if (names.empty())
        return "-";
    std::string joined = names.front();
    for (std::size_t i = 1; i < names.size(); ++i)
        joined += "/" + names[i];
    return joined;
}

}
