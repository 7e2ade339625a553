#pragma once

#include <cstddef>

namespace loam {

/// The rule of the garden as a whole: the play state ends the game by it, and
/// the level checker asks it whether a level starts lost.
struct GardenRules {
    /// A garden with fewer plants than this left is lost.
    static constexpr std::size_t kFewestPlants = 12;

    static constexpr bool isLost(std::size_t plantsLeft) { return plantsLeft < kFewestPlants; }
};

}
