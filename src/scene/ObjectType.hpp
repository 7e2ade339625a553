#pragma once

namespace loam {

/// The kind of a game object, set by the object factory and used to find
/// objects by kind. The numbers are fixed, and 4 is no kind.
enum class ObjectType : int {
    Other = 0,
    Plant = 1,
    Cow = 2,
    Player = 3,
    WaterTrigger = 5,
};

/// The id of the farmer, the one object the rules find by its id.
inline constexpr char kPlayerId[] = "Player";

}
