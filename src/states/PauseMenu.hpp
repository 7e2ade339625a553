#pragma once

#include "states/DrawnSnapshot.hpp"
#include "states/MenuButtons.hpp"
#include "states/OptionsHost.hpp"
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace loam {

/// The menu of the paused game, a panel in the middle of the design space: Resume, Options and
/// Quit to the start screen, for the keys, a pad and the mouse alike. Options opens the options
/// panel in its stead. Its host, the play state, calls update and draw while the game is paused
/// and acts on the choices; the rules of pausing are the host's.
class PauseMenu {
public:
    /// The buttons, top to bottom, as buttonAreas lays them out.
    static constexpr std::size_t kResumeButton = 0;
    static constexpr std::size_t kOptionsButton = 1;
    static constexpr std::size_t kQuitButton = 2;
    enum class Choice { Resume, Quit };

    /// Its buttons afresh and the options shut, as a game starts.
    void reset();
    /// Resume focused and drawn anew, as every pause opens it.
    void open();
    /// Shuts the options and lets their sound go, as leaving the game does.
    void close() { optionsHost.close(); }

    /// One update's input, from the input manager: the options' while they are open, else the
    /// buttons'. Returns what the player chose of what is the host's to do.
    std::optional<Choice> update();

    std::size_t focused() const { return buttons.focused(); }
    bool isOptionsOpen() const { return optionsHost.isOpen(); }
    bool isWaitingForKey() const { return optionsHost.isWaitingForKey(); }
    const OptionsPanel& options() const { return optionsHost.options(); }

    /// The Resume button's words, with the key bound to pause now.
    static std::string resumeLine();
    /// The panel's rectangle in the design space, and its buttons', in focus order.
    static sf::FloatRect area();
    static std::vector<sf::FloatRect> buttonAreas();
    /// The title, the buttons' words and the line of the key that quits.
    static std::vector<ScreenLine> lines();

    bool hasChangedSinceDraw() const;
    /// The panel with its buttons and the focus, or the options over the garden instead.
    void draw(sf::RenderTarget& target, const sf::Font& font);

private:
    std::string snapshot() const;

    MenuButtons buttons;
    OptionsHost optionsHost;
    DrawnSnapshot drawn;
};

}
