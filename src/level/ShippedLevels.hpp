#pragma once

#include "platform/GameFolder.hpp"

#include <array>
#include <string>

namespace loam {

/// The levels that come with the game, gentle to hard: the order a player meets them in. The
/// asset generator writes the same files (tools/assetgen/levels.py).
struct ShippedLevels {
    /// Their folder among the assets, taken from the game folder as every asset name is.
    static constexpr const char* kFolder = "Tiled/";
    /// Their file names, which are also the keys of their records.
    static constexpr std::array<const char*, 3> kFileNames = {"gentle.tmj", "game.tmj", "hard.tmj"};

    /// The name the game loads a shipped level by, as "../Engine/Assets/Tiled/gentle.tmj".
    static std::string pathOf(const std::string& fileName) { return GameFolder::asset(kFolder + fileName); }
};

}
