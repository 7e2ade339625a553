/*
 * Turns window events into key and button state and answers queries about named actions.
 * handleEvent records a press both as held, until its release, and as pressed, until
 * forgetPresses, which the frame loop calls after each update. A query looks the action up in the
 * main bindings and then in the alternatives, and either record is enough for a yes.
 */
#include "app/InputManager.hpp"

namespace loam {

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

void InputManager::setWindow(sf::RenderWindow& target)
{
    // The empty deleter makes this pointer non-owning, so the window must outlive its use here.
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
}

void InputManager::bind(const std::string& action, int code)
{
    // The key ends in the player number, so "up" is stored as "up1", the form isDown looks up.
    // Binding an action again replaces its code.
    bindings[action + "1"] = Binding {code, 1};
}

void InputManager::bindAlternative(const std::string& action, int code)
{
    alternatives[action + "1"] = Binding {code, 1};
}

bool InputManager::isDown(const std::map<int, bool>& held, const std::set<int>& pressed,
    const std::map<std::string, Binding>& bound, const std::string& action, int player)
{
    const auto binding = bound.find(action + std::to_string(player));
    if (binding == bound.end() || binding->second.player != player)
        return false;
    const int code = binding->second.code;
    const auto entry = held.find(code);
    // A key tapped and released between two updates is no longer held, but its code is still in
    // pressed, so the tap counts.
    return (entry != held.end() && entry->second) || pressed.count(code) > 0;
}

bool InputManager::isKeyDown(const std::string& action, int player) const
{
    return isDown(keyDown, keysPressed, bindings, action, player)
        || isDown(keyDown, keysPressed, alternatives, action, player);
}

bool InputManager::isMouseDown(const std::string& action) const
{
    // Key and button codes overlap (sf::Mouse::Left and sf::Keyboard::A are both 0), so the caller
    // must choose the query that suits the action.
    return isDown(mouseDown, buttonsPressed, bindings, action, 1)
        || isDown(mouseDown, buttonsPressed, alternatives, action, 1);
}

bool InputManager::isBoundTo(const std::string& action, int code) const
{
    const auto boundIn = [&](const std::map<std::string, Binding>& bound) {
        const auto binding = bound.find(action + "1");
        return binding != bound.end() && binding->second.code == code;
    };
    return boundIn(bindings) || boundIn(alternatives);
}

void InputManager::clearBindings()
{
    bindings.clear();
    alternatives.clear();
}

bool InputManager::isNewPress(const sf::Event& event, const std::string& action) const
{
    // lastPressRepeated describes the latest key press handled, so the event must have gone
    // through handleEvent first.
    return event.type == sf::Event::KeyPressed && !lastPressRepeated && isBoundTo(action, event.key.code);
}

void InputManager::handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::KeyPressed: {
        bool& down = keyDown[event.key.code];
        // Read before down is set: a press of a key already held is a repeat, and a key not seen
        // before starts as false.
        lastPressRepeated = down;
        down = true;
        keysPressed.insert(event.key.code);
        break;
    }
    case sf::Event::KeyReleased:
        keyDown[event.key.code] = false;
        break;
    case sf::Event::MouseButtonPressed:
        mouseDown[event.mouseButton.button] = true;
        buttonsPressed.insert(event.mouseButton.button);
        break;
    case sf::Event::MouseButtonReleased:
        mouseDown[event.mouseButton.button] = false;
        break;
    case sf::Event::LostFocus:
        // Releases made while another window has the focus do not arrive, and the keys would stay
        // held.
        releaseAll();
        break;
    default:
        break;
    }
}

void InputManager::forgetPresses()
{
    keysPressed.clear();
    buttonsPressed.clear();
}

void InputManager::setKeyDown(int code, bool down)
{
    keyDown[code] = down;
    // Unlike a KeyReleased event, this also drops a press not yet forgotten.
    if (!down)
        keysPressed.erase(code);
}

void InputManager::setMouseDown(int button, bool down)
{
    mouseDown[button] = down;
    if (!down)
        buttonsPressed.erase(button);
}

void InputManager::releaseAll()
{
    // The pressed sets are left alone, so a tap from this frame still reaches the next update.
    for (auto& entry : keyDown)
        entry.second = false;
    for (auto& entry : mouseDown)
        entry.second = false;
}

}
