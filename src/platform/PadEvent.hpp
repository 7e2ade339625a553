#pragma once

#include <string>

namespace loam {

/// A pad's buttons by their place on the pad, numbered as SDL's game
/// controller numbers them; the names are SDL's too.
enum class PadButton {
    South, // A, cross
    East, // B, circle
    West, // X, square
    North, // Y, triangle
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis { LeftX, LeftY, Count };

/// What happened on a pad between two polls, in a form that needs no SDL header.
struct PadEvent {
    enum class Kind { ButtonDown, ButtonUp, Axis, Added, Removed };
    Kind kind = Kind::ButtonDown;
    PadButton button = PadButton::South;
    PadAxis axis = PadAxis::LeftX;
    /// An axis's position, -32768 (left, up) to 32767 (right, down).
    int value = 0;
};

}
