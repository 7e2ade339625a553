#pragma once

#include <optional>
#include <string>

namespace loam {

/// What a still screen or panel showed at its last draw, as one text of everything on it that can
/// change (its focus, its words, what lies open over it): a single comparison then tells whether it
/// must be drawn again, however many things it shows.
class DrawnSnapshot {
public:
    /// Whether `now`, the text of what would be shown, differs from the one taken; true before
    /// the first take and after forget, so that a screen just entered is drawn.
    bool differs(const std::string& now) const;
    /// Taken before drawing where what is shown can change while it draws (a notice running out),
    /// so that the change is drawn again.
    void take(std::string now);
    void forget();

private:
    std::optional<std::string> drawn;
};

}
