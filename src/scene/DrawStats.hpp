#pragma once

#include <cstdint>

namespace loam {

/// Counts the draw calls the game issues on its render targets, so the benchmark can report
/// them per frame. Every place that calls draw on a target adds to it; nothing else reads it.
class DrawStats {
public:
    static void addDrawCall() { ++drawCalls; }
    /// A draw call of a tile layer; counts towards both figures, and towards the unblended ones
    /// when it overwrites the target's pixels instead of blending with them.
    static void addTileDrawCall(bool unblended = false)
    {
        ++drawCalls;
        ++tileDrawCalls;
        if (unblended)
            ++unblendedTileDrawCalls;
    }

    static std::uint64_t getDrawCalls() { return drawCalls; }
    static std::uint64_t getTileDrawCalls() { return tileDrawCalls; }
    static std::uint64_t getUnblendedTileDrawCalls() { return unblendedTileDrawCalls; }
    static void reset();

private:
    static std::uint64_t drawCalls;
    static std::uint64_t tileDrawCalls;
    static std::uint64_t unblendedTileDrawCalls;
};

}
