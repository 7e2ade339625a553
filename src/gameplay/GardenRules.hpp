#pragma once

#include <cstddef>

namespace loam {

/// The rules and the tuning of the garden as a whole: the play state plays by
/// them, the object factory builds by them, and the level checker and the
/// autoplayer ask them rather than keep numbers of their own.
struct GardenRules {
    /// A garden with fewer plants than this left is lost.
    static constexpr std::size_t kFewestPlants = 12;

    static constexpr bool isLost(std::size_t plantsLeft) { return plantsLeft < kFewestPlants; }

    /// The farmer's reach, 32 px: he waters, pets and swings the axe at what lies at a squared
    /// distance (PlayState::distanceSquared) below kReachSq from him; a cow eats the plants
    /// within twice it.
    static constexpr float kReach = 32.f;
    static constexpr float kReachSq = kReach * kReach;

    /// How fast the farmer walks, in world pixels a second.
    static constexpr float kFarmerSpeed = 150.f;

    /// The side of a cell of the cows' walk grid, in world pixels.
    static constexpr float kWalkCellSize = 16.f;
};

}
