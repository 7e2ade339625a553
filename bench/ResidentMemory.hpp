#pragma once

namespace loam::bench {

/// What the process holds in memory, as the system counts it.
class ResidentMemory {
public:
    /// The resident set (VmRSS), in MiB.
    static double megabytes();
};

}
