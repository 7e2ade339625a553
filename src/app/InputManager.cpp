/*
 * Turns window and pad events into answers about named actions. The event handlers write two kinds
 * of state: held flags, which last until a release, and the presses of the current frame, which
 * last until forgetPresses. A query looks the action up in the key or pad table and tests its
 * codes against that state, so a tap that begins and ends between two updates is still seen.
 * Events therefore have to be handled before the update that asks, and forgetPresses called after
 * it.
 */
#include "app/InputManager.hpp"

#include "app/InputNames.hpp"

#include <algorithm>

namespace loam {
namespace {

/// A place in an action's list that bind() or bindAlternative() has not
/// filled: it belongs to no player, so it never answers.
constexpr Binding kUnfilled {0, 0};

// Gives "up1" for "up", the same text isDown builds from the action and player 1, so the two must
// change together.
std::string bindingKey(const std::string& action) { return action + "1"; }

bool isWindowKey(const sf::Event::KeyEvent& key)
{
    return key.code == sf::Keyboard::F11 || (key.code == sf::Keyboard::Enter && key.alt);
}

std::vector<Binding> forPlayerOne(const std::vector<int>& codes)
{
    std::vector<Binding> made;
    for (const int code : codes)
        made.push_back(Binding {code, 1});
    return made;
}

// Leaves out unfilled places by their player, not their code, because 0 is a real code in SFML
// (the A key, the left mouse button). After bindAlternative alone, the list {0, 0}, {code, 1}
// yields just that code.
std::vector<int> codesOf(const std::vector<Binding>& bindings)
{
    std::vector<int> codes;
    for (const Binding& binding : bindings) {
        if (binding.player == 1)
            codes.push_back(binding.code);
    }
    return codes;
}

}

InputManager& InputManager::getInstance()
{
    static InputManager instance;
    return instance;
}

void InputManager::setWindow(sf::RenderWindow& target)
{
    // The empty deleter is what makes the handle non-owning: dropping the last shared_ptr leaves
    // the window alone.
    window = std::shared_ptr<sf::RenderWindow>(&target, [](sf::RenderWindow*) {});
}

void InputManager::bind(const std::string& action, int code)
{
    std::vector<Binding>& bound = keys[bindingKey(action)];
    if (bound.empty())
        bound.push_back(Binding {code, 1});
    else
        bound[0] = Binding {code, 1};
}

void InputManager::bindAlternative(const std::string& action, int code)
{
    std::vector<Binding>& bound = keys[bindingKey(action)];
    // Grows the list without touching a first code already there; on an empty list the first place
    // becomes kUnfilled, which a later bind() overwrites. Codes from the third place on are kept.
    if (bound.size() < 2)
        bound.resize(2, kUnfilled);
    bound[1] = Binding {code, 1};
}

void InputManager::setKeys(const std::string& action, const std::vector<int>& codes)
{
    keys[bindingKey(action)] = forPlayerOne(codes);
}

void InputManager::setPadButtons(const std::string& action, const std::vector<int>& codes)
{
    pad[bindingKey(action)] = forPlayerOne(codes);
}

std::vector<int> InputManager::keysOf(const std::string& action) const
{
    const auto found = keys.find(bindingKey(action));
    return found == keys.end() ? std::vector<int> {} : codesOf(found->second);
}

std::vector<int> InputManager::padButtonsOf(const std::string& action) const
{
    const auto found = pad.find(bindingKey(action));
    return found == pad.end() ? std::vector<int> {} : codesOf(found->second);
}

bool InputManager::isDown(const std::map<int, bool>& held, const std::set<int>& pressed, const Codes& bound,
    const std::string& action, int player)
{
    const auto binding = bound.find(action + std::to_string(player));
    if (binding == bound.end())
        return false;
    // One matching code is enough. The held flag covers a key that went down in an earlier frame,
    // and the pressed set covers a tap already released, whose flag is false again.
    return std::any_of(binding->second.begin(), binding->second.end(), [&](const Binding& one) {
        if (one.player != player)
            return false;
        const auto entry = held.find(one.code);
        return (entry != held.end() && entry->second) || pressed.count(one.code) > 0;
    });
}

bool InputManager::anyIn(const std::set<int>& codes, const Codes& bound, const std::string& action)
{
    const auto binding = bound.find(bindingKey(action));
    if (binding == bound.end())
        return false;
    return std::any_of(binding->second.begin(), binding->second.end(),
        [&](const Binding& one) { return one.player == 1 && codes.count(one.code) > 0; });
}

bool InputManager::isKeyDown(const std::string& action, int player) const
{
    return isDown(keyDown, keysPressed, keys, action, player) || isDown(padDown, padPressed, pad, action, player);
}

bool InputManager::isMouseDown(const std::string& action) const
{
    // Mouse actions share the key table, and only the state tested differs: code 0 is looked for
    // among the mouse buttons here and among the keys in isKeyDown.
    return isDown(mouseDown, buttonsPressed, keys, action, 1);
}

bool InputManager::wasPressed(const std::string& action) const
{
    return anyIn(keysNewlyPressed, keys, action) || wasPadPressed(action);
}

bool InputManager::wasPadPressed(const std::string& action) const
{
    return anyIn(padNewlyPressed, pad, action);
}

// Adds up the counts of all the action's codes on both devices: W tapped twice and the up arrow
// once within a frame, both bound to "up", give 3.
unsigned InputManager::timesPressed(const std::string& action) const
{
    unsigned times = 0;
    const auto count = [&](const Codes& bound, const std::map<int, unsigned>& counts) {
        const auto binding = bound.find(bindingKey(action));
        if (binding == bound.end())
            return;
        for (const Binding& one : binding->second) {
            const auto entry = counts.find(one.code);
            if (one.player == 1 && entry != counts.end())
                times += entry->second;
        }
    };
    count(keys, keyPressCount);
    count(pad, padPressCount);
    return times;
}

bool InputManager::isBoundTo(const std::string& action, int code) const
{
    const auto binding = keys.find(bindingKey(action));
    return binding != keys.end() && std::any_of(binding->second.begin(), binding->second.end(), [code](const Binding& one) {
        return one.player == 1 && one.code == code;
    });
}

void InputManager::clearBindings()
{
    keys.clear();
    pad.clear();
}

std::string InputManager::label(const std::string& action) const
{
    // An action without a pad button falls through to its key name even while the pad is in use.
    if (padInUse) {
        const std::vector<int> buttons = padButtonsOf(action);
        if (!buttons.empty())
            return InputNames::padLabel(buttons.front());
    }
    const std::vector<int> codes = keysOf(action);
    return codes.empty() ? "" : InputNames::keyName(codes.front());
}

// Relies on lastPressRepeated, which the next key press overwrites, so it has to be asked before
// another event is handled.
bool InputManager::isNewPress(const sf::Event& event, const std::string& action) const
{
    return event.type == sf::Event::KeyPressed && !lastPressRepeated && isBoundTo(action, event.key.code);
}

void InputManager::handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::KeyPressed: {
        bool& down = keyDown[event.key.code];
        // Has to be read before the flag is set below, or every press would look like a repeat. A
        // key seen for the first time starts as false in the map and so counts as new.
        lastPressRepeated = down;
        if (!down && !isWindowKey(event.key)) {
            keysNewlyPressed.insert(event.key.code);
            ++keyPressCount[event.key.code];
        }
        down = true;
        // Repeats and the window's own keys are entered here too, so isKeyDown sees them although
        // wasPressed does not.
        keysPressed.insert(event.key.code);
        padInUse = false;
        break;
    }
    case sf::Event::KeyReleased:
        // Only the held flag falls; the press stays in the frame's sets for the coming update.
        keyDown[event.key.code] = false;
        break;
    case sf::Event::MouseButtonPressed:
        mouseDown[event.mouseButton.button] = true;
        buttonsPressed.insert(event.mouseButton.button);
        break;
    case sf::Event::MouseButtonReleased:
        mouseDown[event.mouseButton.button] = false;
        break;
    case sf::Event::MouseMoved:
        pointerMoved = true;
        break;
    case sf::Event::LostFocus:
        releaseAll();
        break;
    default:
        break;
    }
}

void InputManager::handlePad(const PadEvent& event)
{
    // The product 8191.75 is cut to 8191, so a value of 8192 counts as pushed and 8191 does not.
    const int deadZone = static_cast<int>(kStickDeadZone * 32767.f);
    switch (event.kind) {
    case PadEvent::Kind::ButtonDown:
    case PadEvent::Kind::ButtonUp:
        setPadDown(static_cast<int>(event.button), event.kind == PadEvent::Kind::ButtonDown);
        break;
    case PadEvent::Kind::Axis: {
        const bool horizontal = event.axis == PadAxis::LeftX;
        // Each axis event sets both opposite directions, so a stick thrown from left to right in
        // one event releases the left as it presses the right: -9000 holds left alone, 9000 right
        // alone, and 0 neither.
        setPadDown(horizontal ? InputNames::kStickLeft : InputNames::kStickUp, event.value < -deadZone);
        setPadDown(horizontal ? InputNames::kStickRight : InputNames::kStickDown, event.value > deadZone);
        break;
    }
    case PadEvent::Kind::Removed:
        // Its releases will never come; another pad's held buttons count again at their next press.
        releasePad();
        padLost = true;
        break;
    case PadEvent::Kind::Added:
        break;
    }
}

void InputManager::setPadDown(int code, bool down)
{
    bool& held = padDown[code];
    // Only the change from up to down counts as a press. A stick held over sends further axis
    // events as it wavers, and these must not add steps in a menu; movement inside the dead zone
    // does not switch the labels to the pad either.
    if (down && !held) {
        padNewlyPressed.insert(code);
        ++padPressCount[code];
        padPressed.insert(code);
        padInUse = true;
    }
    held = down;
}

void InputManager::releasePad()
{
    for (auto& entry : padDown)
        entry.second = false;
}

// The held flags stay, which is how a key kept down goes on answering isKeyDown in later frames
// without being a new press again.
void InputManager::forgetPresses()
{
    keysPressed.clear();
    buttonsPressed.clear();
    padPressed.clear();
    keysNewlyPressed.clear();
    padNewlyPressed.clear();
    keyPressCount.clear();
    padPressCount.clear();
    padLost = false;
    pointerMoved = false;
}

// Setting a key down this way raises only the held flag, so isKeyDown answers while wasPressed and
// timesPressed do not.
void InputManager::setKeyDown(int code, bool down)
{
    keyDown[code] = down;
    if (!down) {
        keysPressed.erase(code);
        keysNewlyPressed.erase(code);
        keyPressCount.erase(code);
    }
}

void InputManager::setMouseDown(int button, bool down)
{
    mouseDown[button] = down;
    if (!down)
        buttonsPressed.erase(button);
}

// Clears flags but keeps the map entries and the frame's presses. The next press event of a key
// then counts as new, since its flag is down.
void InputManager::releaseAll()
{
    for (auto& entry : keyDown)
        entry.second = false;
    for (auto& entry : mouseDown)
        entry.second = false;
    releasePad();
}

}
