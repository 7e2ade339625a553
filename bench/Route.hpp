#pragma once

namespace loam::bench {

/// The farmer's scripted round of the garden: legs of one held walking key, with taps of space
/// (watering), swings of the axe and a stretch of petting on the way. A run longer than one
/// round walks it again from where the farmer stands.
class Route {
public:
    static constexpr int kFramesPerSecond = 60;

    /// Sets the held keys and the mouse button for the given frame, counted from 0.
    static void apply(int frame);

    static int roundFrames();
};

}
