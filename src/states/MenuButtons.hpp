#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <vector>

namespace loam {

/// A screen's buttons as keys, a pad and the mouse all reach them: one has the
/// focus, drawn with an outline; "menuup" and "menudown" move it, from the
/// last button round to the first and back, "accept" presses it; pointing at
/// a button focuses it and clicking presses it.
class MenuButtons {
public:
    /// The buttons in the design space, top to bottom; the first has the focus.
    void setButtons(std::vector<sf::FloatRect> areas);
    void focus(std::size_t index);
    /// The same buttons laid out anew, as a larger text size lays them: the focus and a held click stay.
    void moveButtons(std::vector<sf::FloatRect> areas);
    /// Takes the mouse button down now as spent elsewhere: it presses no
    /// button until it is released, as when these buttons appear, or come
    /// back, under the click that pressed another.
    void spendHeldClick() { clickSpent = true; }
    std::size_t focused() const { return focusIndex; }

    /// One update: the input since the last one moves the focus or presses a
    /// button. `pointer` is the mouse's design position, none when it is off
    /// the design space; it focuses a button only when it moved since the
    /// last update. Returns the button pressed, if any: the mouse button
    /// pressed on a button, or held while the pointer comes onto one, presses
    /// it once, however long it is held.
    std::optional<std::size_t> update(std::optional<sf::Vector2f> pointer);
    /// The same with the pointer read from the input manager's window.
    std::optional<std::size_t> update();

    /// The outline around the focused button.
    void draw(sf::RenderTarget& target) const;

private:
    std::optional<std::size_t> buttonAt(sf::Vector2f point) const;

    std::vector<sf::FloatRect> buttons;
    std::size_t focusIndex = 0;
    /// The button under the pointer while the mouse button was held, as of the last update.
    std::optional<std::size_t> heldOver;
    bool clickSpent = false;
};

}
