#pragma once

#include "states/ScreenText.hpp"

#include <vector>

namespace loam {

/// The start screen's How-to-play panel: the keys and buttons bound to each
/// action and what they do, laid out on the panel the picture leaves blank.
class HowToPlay {
public:
    /// The panel's inside, where its words go (design space).
    static sf::FloatRect area();
    /// The panel's lines in the player's language, from the bindings of now.
    static std::vector<ScreenLine> lines();
};

}
