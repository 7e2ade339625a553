#pragma once

#include "level/TiledMap.hpp"

#include <optional>
#include <string>
#include <vector>

namespace loam {

/// A garden's medal times: the map's properties "bronze", "silver" and "gold", each the seconds a
/// game must last for it, read with the map's other properties. A map without any of the three
/// has no medals; one whose three are not positive numbers with bronze <= silver <= gold has none
/// either, and the level checker says why.
struct Medals {
    enum class Medal { None, Bronze, Silver, Gold };

    double bronze = 0.0;
    double silver = 0.0;
    double gold = 0.0;

    /// The map's medals; none when it has none, or they are not sound.
    static std::optional<Medals> of(const TiledMap& map);
    /// What is wrong with the map's medal times, one line each for the checker; none when they are
    /// sound or the map has none.
    static std::vector<std::string> problems(const TiledMap& map);

    /// The best medal a game of `seconds` reached.
    Medal reached(int seconds) const;
    /// The medal after the one a game of `seconds` reached, and the whole seconds it was short of
    /// it; none from gold on.
    struct Next {
        Medal medal;
        int seconds;
    };
    std::optional<Next> next(int seconds) const;
};

}
