#pragma once

#include <string>

namespace loam::autoplay {

/// What one game showed, in seconds of game time from the start of play; a moment that never
/// came is negative.
struct PlayedGame {
    double survived = -1.0;
    double firstWarning = -1.0;
    double firstLoss = -1.0;
    /// False when the game was stopped at the time limit before it ended.
    bool ended = false;
};

/// Plays one game of the real play state under the manual clock, frame by frame as the frame
/// loop runs it but without drawing, until the end screen or the time limit.
class GameRun {
public:
    enum class Player { Idle, Weak, Strong };

    /// `mapFile` is a Tiled map; the game's "../Engine/Assets" names are taken from the game
    /// folder. Needs a display for the textures; run one game per process.
    static PlayedGame play(const std::string& mapFile, Player player, double maxSeconds);
};

}
