#pragma once

#include <string>

namespace loam {

/// What the OpenGL driver is, read once from a context of SFML's.
class GraphicsDriver {
public:
    /// The driver's renderer name (GL_RENDERER), e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    static const std::string& rendererName();

    /// Whether the renderer draws on the processor: Mesa's llvmpipe, softpipe and swrast, or
    /// Windows' GDI renderer.
    static bool isSoftware();

    /// Whether `renderer` names such a renderer.
    static bool namesSoftwareRenderer(const std::string& renderer);

    /// Where the player has not set LP_NUM_THREADS, sets it to kSoftwareThreads, so that Mesa's
    /// llvmpipe draws with that many worker threads instead of one a core; a hardware driver
    /// ignores it. Takes effect only when called before the process's first OpenGL context.
    /// Returns whether it set the variable.
    static bool limitSoftwareThreads();

    /// Four hold 60 frames a second at 1920 x 1080 for less CPU than one a core; two do not.
    static constexpr const char* kSoftwareThreads = "4";
};

}
