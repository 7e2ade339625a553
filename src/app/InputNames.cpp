/*
 * Translates between the names and the integer codes of keys and pad buttons, in both directions,
 * and gives pad codes a second text for the screen. Two constant tables hold all the data, one for
 * keys and one for the pad, and each lookup walks its table from the top and stops at the first
 * match. Row order therefore matters wherever a code has several names. An unknown name yields an
 * empty optional and an unknown code an empty string, so callers can tell a miss from a hit.
 */
#include "app/InputNames.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <vector>

namespace loam {
namespace {

struct Named {
    // Points at a string literal, so rows own nothing and the pointer stays good for the whole
    // run.
    const char* name;
    // The sf::Keyboard enumerator as a plain int, the form in which the lookups take and return
    // it.
    int code;
};

// In enumerator order, so the first name of a code is its main one.
const std::vector<Named>& keyTable()
{
    // Built on the first call and shared by both key lookups afterwards. A further spelling of a
    // key belongs below the main rows: placed above them, it would become what keyName returns.
    static const std::vector<Named> table {
        {"A", sf::Keyboard::A},
        {"B", sf::Keyboard::B},
        {"C", sf::Keyboard::C},
        {"D", sf::Keyboard::D},
        {"E", sf::Keyboard::E},
        {"F", sf::Keyboard::F},
        {"G", sf::Keyboard::G},
        {"H", sf::Keyboard::H},
        {"I", sf::Keyboard::I},
        {"J", sf::Keyboard::J},
        {"K", sf::Keyboard::K},
        {"L", sf::Keyboard::L},
        {"M", sf::Keyboard::M},
        {"N", sf::Keyboard::N},
        {"O", sf::Keyboard::O},
        {"P", sf::Keyboard::P},
        {"Q", sf::Keyboard::Q},
        {"R", sf::Keyboard::R},
        {"S", sf::Keyboard::S},
        {"T", sf::Keyboard::T},
        {"U", sf::Keyboard::U},
        {"V", sf::Keyboard::V},
        {"W", sf::Keyboard::W},
        {"X", sf::Keyboard::X},
        {"Y", sf::Keyboard::Y},
        {"Z", sf::Keyboard::Z},
        {"Num0", sf::Keyboard::Num0},
        {"Num1", sf::Keyboard::Num1},
        {"Num2", sf::Keyboard::Num2},
        {"Num3", sf::Keyboard::Num3},
        {"Num4", sf::Keyboard::Num4},
        {"Num5", sf::Keyboard::Num5},
        {"Num6", sf::Keyboard::Num6},
        {"Num7", sf::Keyboard::Num7},
        {"Num8", sf::Keyboard::Num8},
        {"Num9", sf::Keyboard::Num9},
        {"Escape", sf::Keyboard::Escape},
        {"LControl", sf::Keyboard::LControl},
        {"LShift", sf::Keyboard::LShift},
        {"LAlt", sf::Keyboard::LAlt},
        {"LSystem", sf::Keyboard::LSystem},
        {"RControl", sf::Keyboard::RControl},
        {"RShift", sf::Keyboard::RShift},
        {"RAlt", sf::Keyboard::RAlt},
        {"RSystem", sf::Keyboard::RSystem},
        {"Menu", sf::Keyboard::Menu},
        {"LBracket", sf::Keyboard::LBracket},
        {"RBracket", sf::Keyboard::RBracket},
        {"Semicolon", sf::Keyboard::Semicolon},
        {"Comma", sf::Keyboard::Comma},
        {"Period", sf::Keyboard::Period},
        {"Quote", sf::Keyboard::Quote},
        {"Slash", sf::Keyboard::Slash},
        {"Backslash", sf::Keyboard::Backslash},
        {"Tilde", sf::Keyboard::Tilde},
        {"Equal", sf::Keyboard::Equal},
        {"Hyphen", sf::Keyboard::Hyphen},
        {"Space", sf::Keyboard::Space},
        {"Enter", sf::Keyboard::Enter},
        {"Backspace", sf::Keyboard::Backspace},
        {"Tab", sf::Keyboard::Tab},
        {"PageUp", sf::Keyboard::PageUp},
        {"PageDown", sf::Keyboard::PageDown},
        {"End", sf::Keyboard::End},
        {"Home", sf::Keyboard::Home},
        {"Insert", sf::Keyboard::Insert},
        {"Delete", sf::Keyboard::Delete},
        {"Add", sf::Keyboard::Add},
        {"Subtract", sf::Keyboard::Subtract},
        {"Multiply", sf::Keyboard::Multiply},
        {"Divide", sf::Keyboard::Divide},
        {"Left", sf::Keyboard::Left},
        {"Right", sf::Keyboard::Right},
        {"Up", sf::Keyboard::Up},
        {"Down", sf::Keyboard::Down},
        {"Numpad0", sf::Keyboard::Numpad0},
        {"Numpad1", sf::Keyboard::Numpad1},
        {"Numpad2", sf::Keyboard::Numpad2},
        {"Numpad3", sf::Keyboard::Numpad3},
        {"Numpad4", sf::Keyboard::Numpad4},
        {"Numpad5", sf::Keyboard::Numpad5},
        {"Numpad6", sf::Keyboard::Numpad6},
        {"Numpad7", sf::Keyboard::Numpad7},
        {"Numpad8", sf::Keyboard::Numpad8},
        {"Numpad9", sf::Keyboard::Numpad9},
        {"F1", sf::Keyboard::F1},
        {"F2", sf::Keyboard::F2},
        {"F3", sf::Keyboard::F3},
        {"F4", sf::Keyboard::F4},
        {"F5", sf::Keyboard::F5},
        {"F6", sf::Keyboard::F6},
        {"F7", sf::Keyboard::F7},
        {"F8", sf::Keyboard::F8},
        {"F9", sf::Keyboard::F9},
        {"F10", sf::Keyboard::F10},
        {"F11", sf::Keyboard::F11},
        {"F12", sf::Keyboard::F12},
        {"F13", sf::Keyboard::F13},
        {"F14", sf::Keyboard::F14},
        {"F15", sf::Keyboard::F15},
        {"Pause", sf::Keyboard::Pause},
        // SFML's older spellings of the same keys.
        {"Return", sf::Keyboard::Enter},
        {"Dash", sf::Keyboard::Hyphen},
        {"BackSpace", sf::Keyboard::Backspace},
        {"BackSlash", sf::Keyboard::Backslash},
        {"SemiColon", sf::Keyboard::Semicolon},
    };
    return table;
}

// A row of the pad table: one code with two texts, of which only the name can be looked up to get
// the code back.
struct PadNamed {
    const char* name;
    // Need not be unique: the four stick directions all read "Left stick".
    const char* label;
    // Buttons take 0 to 14 and the stick directions 100 to 103, so the two ranges share one int
    // without colliding.
    int code;
};

const std::vector<PadNamed>& padTable()
{
    // Each code has a single row here, so a name turned into a code and back comes out unchanged.
    // Up is "-lefty" and down "+lefty", as the vertical axis grows downwards.
    static const std::vector<PadNamed> table {
        {"a", "A", 0},
        {"b", "B", 1},
        {"x", "X", 2},
        {"y", "Y", 3},
        {"back", "Back", 4},
        {"guide", "Guide", 5},
        {"start", "Start", 6},
        {"leftstick", "LS", 7},
        {"rightstick", "RS", 8},
        {"leftshoulder", "LB", 9},
        {"rightshoulder", "RB", 10},
        {"dpup", "D-pad up", 11},
        {"dpdown", "D-pad down", 12},
        {"dpleft", "D-pad left", 13},
        {"dpright", "D-pad right", 14},
        {"-leftx", "Left stick", InputNames::kStickLeft},
        {"+leftx", "Left stick", InputNames::kStickRight},
        {"-lefty", "Left stick", InputNames::kStickUp},
        {"+lefty", "Left stick", InputNames::kStickDown},
    };
    return table;
}

}

// Several names may give one code: "Return" and "Enter" both yield sf::Keyboard::Enter.
std::optional<int> InputNames::keyCode(const std::string& name)
{
    for (const Named& key : keyTable()) {
        // Compares the characters, case included: "w" finds nothing, and "BackSpace" is found only
        // because it has a row beside "Backspace".
        if (name == key.name)
            return key.code;
    }
    return std::nullopt;
}

// Not an exact inverse of keyCode: "Return" becomes the code of Enter, which comes back as
// "Enter".
std::string InputNames::keyName(int code)
{
    for (const Named& key : keyTable()) {
        if (code == key.code)
            return key.name;
    }
    // Reached for sf::Keyboard::Unknown too, which has no row.
    return "";
}

// Test the result for having a value, not for being nonzero: "a" gives code 0, a valid button.
std::optional<int> InputNames::padCode(const std::string& name)
{
    for (const PadNamed& button : padTable()) {
        if (name == button.name)
            return button.code;
    }
    return std::nullopt;
}

// Gives the spelling padCode accepts, so 102 becomes "-lefty" and that becomes 102 again.
std::string InputNames::padName(int code)
{
    for (const PadNamed& button : padTable()) {
        if (code == button.code)
            return button.name;
    }
    return "";
}

// For display only: padCode does not know labels such as "LB", and 100 to 103 give the same text,
// so the direction is lost.
std::string InputNames::padLabel(int code)
{
    for (const PadNamed& button : padTable()) {
        if (code == button.code)
            return button.label;
    }
    return "";
}

}
