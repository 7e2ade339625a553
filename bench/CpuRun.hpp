#pragma once

#include <string>

namespace loam::bench {

/// The whole game as a player runs it: the real window and frame loop, on the start screen and
/// in play (with the scripted farmer), once paced and once with pacing and the idle screens'
/// skipped draws turned off, then menu, play and end a few times over. Prints what the process
/// as a whole costs: the software renderer's worker threads do most of the drawing.
class CpuRun {
public:
    /// `phaseSeconds` is the length of each of the four measured phases. When `threadsLimited`
    /// (the benchmark set LP_NUM_THREADS itself), the start screen and play are first measured
    /// in a child process with the software renderer's default threads, their figures named
    /// with "_default_threads". Returns the exit status.
    static int run(double phaseSeconds, bool threadsLimited);

    /// The floor of what play can cost: play on `level` (the shipped default when empty) and a
    /// program that only shows one world-size picture magnified to the same window, paced alike,
    /// take turns, `phaseSeconds` each, a few times over in this one process. Prints both
    /// whole-process figures and play's as a ratio to the floor's. Returns the exit status.
    static int runAgainstFloor(double phaseSeconds, const std::string& level);
};

}
