#pragma once

#include "GameRun.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace loam::autoplay {

/// One player's games, told as `name: value` lines under the player's name.
class Summary {
public:
    static void print(const std::string& player, const std::vector<PlayedGame>& games, std::ostream& out);

    /// The middle value, or the mean of the two middle ones; -1 for no values.
    static double median(std::vector<double> values);
};

}
