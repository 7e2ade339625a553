#pragma once

#include <string>

#include <SFML/System/Vector2.hpp>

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

    /// Where the player has not set LP_NUM_THREADS, sets it to softwareThreadsFor the screen (the
    /// display's default one), so that Mesa's llvmpipe draws with that many worker threads
    /// instead of one a core; a hardware driver ignores it. Takes effect only when called before
    /// the process's first OpenGL context. Returns whether it set the variable.
    static bool limitSoftwareThreads();
    static bool limitSoftwareThreads(sf::Vector2u screen);

    /// The worker threads for a screen of `screen` pixels. Two hold 60 frames a second for less
    /// of the processor than four up to 2560 x 1440, on two cores and on many; larger screens,
    /// and one of unknown size (0 x 0), keep four.
    static const char* softwareThreadsFor(sf::Vector2u screen);
};

}
