#pragma once

namespace loam::bench {

/// The whole game as a player runs it: the real window and frame loop, on the start screen and
/// in play (with the scripted farmer), once paced and once with pacing and the idle screens'
/// skipped draws turned off, then menu, play and end a few times over. Prints what the process
/// as a whole costs: the software renderer's worker threads do most of the drawing.
class CpuRun {
public:
    /// `phaseSeconds` is the length of each of the four measured phases. Returns the exit status.
    static int run(double phaseSeconds);
};

}
