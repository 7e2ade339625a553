#pragma once

namespace loam {

/// The C library's heap.
class Allocator {
public:
    /// Hands the free memory the heap still holds back to the system. A state's pictures are
    /// large, and the heap keeps the room they leave for reuse, so without this every screen
    /// seen once stays in the resident memory.
    static void releaseFreeMemory();
};

}
