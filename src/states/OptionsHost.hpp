#pragma once

#include "states/MenuButtons.hpp"
#include "states/OptionsPanel.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

namespace loam {

/// The options panel as a screen opens it over its own buttons, the start screen's and the pause
/// menu's: while it is open it takes the input and is drawn in their stead, and the click that
/// closes it presses nothing beneath.
class OptionsHost {
public:
    void open() { panel.open(); }
    /// As the screen is left.
    void close() { panel.close(); }
    bool isOpen() const { return panel.isOpen(); }
    bool isWaitingForKey() const { return panel.isWaitingForKey(); }
    const OptionsPanel& options() const { return panel; }

    /// One update while the panel is open: its own, then the screens' font again for a language it
    /// may have chosen. Returns whether it was open: then `beneath` sits this update out.
    bool update(MenuButtons& beneath);
    /// The open panel differs from its last draw; whether it is open is the screen's to remember.
    bool hasChangedSinceDraw() const { return panel.isOpen() && panel.hasChangedSinceDraw(); }
    /// Draws the panel when it is open.
    void draw(sf::RenderTarget& target, const sf::Font& font);

private:
    OptionsPanel panel;
};

}
