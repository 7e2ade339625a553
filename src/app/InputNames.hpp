#pragma once

#include <optional>
#include <string>

namespace loam {

/// The names keys and pad buttons go by in the settings file and on screen.
/// Keys are named as SFML spells its sf::Keyboard::Key enumerators ("W",
/// "Up", "LShift", "Numpad8"), pad buttons as SDL names them ("a", "start",
/// "dpup"), the left stick's four directions "-leftx", "+leftx", "-lefty", "+lefty".
class InputNames {
public:
    /// Pad codes past the buttons (PadButton's values): the left stick pushed
    /// beyond its dead zone, each direction held like a button.
    static constexpr int kStickLeft = 100;
    static constexpr int kStickRight = 101;
    static constexpr int kStickUp = 102;
    static constexpr int kStickDown = 103;

    static std::optional<int> keyCode(const std::string& name);
    /// The name a key code goes by; "" for a code with none.
    static std::string keyName(int code);

    static std::optional<int> padCode(const std::string& name);
    static std::string padName(int code);
    /// What a player reads on the pad itself: "A", "B", "X", "Y", "Start", ...
    static std::string padLabel(int code);
};

}
