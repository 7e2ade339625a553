#pragma once

#include "states/ScreenText.hpp"

#include <vector>

namespace loam {

/// The start screen's How-to-play panel: the keys and buttons bound to each
/// action and what they do, laid out on the panel the picture leaves blank.
class HowToPlay {
public:
    /// The panel's inside, where its words go (design space): the picture's own at the "normal"
    /// text size, a larger one of its own at the others.
    static sf::FloatRect area();
    /// The panel of its own, where the text size asks for one: drawn over the picture, under the words.
    static void drawPanel(sf::RenderTarget& target);
    /// The panel's lines in the player's language, from the bindings of now; with the font they
    /// are written in, a line too long for its column is broken onto the next.
    static std::vector<ScreenLine> lines(const sf::Font* font = nullptr);
};

}
