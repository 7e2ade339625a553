#pragma once

#include <SFML/Graphics/Color.hpp>

namespace loam {

/// The colours more than one screen paints with: a screen shown over another, or after it, reads
/// as the same game only while they come from one place.
struct Palette {
    /// The dark plum edge of the words on the screens' pictures, of the choice of garden's cards and
    /// of the cows in the gardens' pictures.
    static inline const sf::Color kRim {0x2b, 0x1d, 0x2e};
    /// The start screen's signs, the gardens' titles and the beds' edge in their pictures.
    static inline const sf::Color kPale {0xff, 0xf4, 0xc0};
    /// The words under the start screen's title and the choice of garden's heading.
    static inline const sf::Color kCream {0xfb, 0xf6, 0xea};

    /// The panels over the garden: the play strip and the pause menu.
    static inline const sf::Color kPanel {16, 24, 14, 200};
    /// The edge, the words and the buttons of those panels and of the options panel.
    static inline const sf::Color kPanelEdge {236, 224, 170, 255};
    static inline const sf::Color kPanelInk {250, 244, 220, 255};
    static inline const sf::Color kButtonFill {48, 64, 40, 255};
    /// What goes wrong in the garden: the notice of a lost plant, the strip while it shows, and
    /// the arrows towards trouble out of sight.
    static inline const sf::Color kAlertInk {255, 170, 90, 255};

    /// The inks of the How-to-play panel, which the hints write in too, so that a hint reads as the
    /// game's own advice.
    static inline const sf::Color kParchmentTitle {0x9a, 0x33, 0x38};
    static inline const sf::Color kParchmentInk {0x4a, 0x2e, 0x24};
};

}
