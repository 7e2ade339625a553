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
};

}
