#pragma once

#include "level/TiledMap.hpp"

#include <string>

namespace loam {

/// What a level sets of its plants beyond where things stand: how full a bed's plants start
/// (the Patch properties "startWater" and "startHeart", in percent of the full start) and the
/// share of the drain rates its plants use (the map property "pace", in percent). Read by the
/// object factory and the play state, checked by the level checker.
struct LevelTuning {
    static constexpr const char* kStartWater = "startWater";
    static constexpr const char* kStartHeart = "startHeart";
    static constexpr const char* kPace = "pace";

    /// The values a property may take, in percent, and the one played by where it is missing.
    struct Range {
        int lowest;
        int highest;
        int missing;
    };
    static constexpr Range kStart {1, 100, 100};
    static constexpr Range kPaceRange {25, 200, 100};

    /// The percent to play by: the property's number where it is one in range, else the range's
    /// `missing` (the checker tells a value that is not one). A "string" property holding only a
    /// number counts as that number, as a designer may type it so.
    static double percentOf(const TiledProperty* property, Range range);

    /// "" for a property that is missing or a number in range; else one line for the checker,
    /// naming `owner` (as "object 'Patch1' (Patch) in layer 'Objects'"), the property and the range.
    static std::string problemOf(const std::string& owner, const TiledProperty* property, Range range);

    /// Gives every plant now registered the share of the drain rates it plays by: the map's pace
    /// times the player's own, both in percent (100: the rates as they are).
    static void applyPace(const TiledMap& map, int playerPacePercent = 100);
};

}
