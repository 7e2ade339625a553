/*
 * Reads which renderer OpenGL uses, tells software renderers by name, and limits llvmpipe's
 * threads through the environment. Asking for the renderer creates a context, so
 * limitSoftwareThreads() has to run before rendererName() or isSoftware() to have an effect.
 */
#include "platform/GraphicsDriver.hpp"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include "platform/DisplayConnection.hpp"

#include <cstdlib>

namespace loam {

const std::string& GraphicsDriver::rendererName()
{
    static const std::string name = [] {
        // A context of our own (sharing SFML's), so that this works before any window exists.
        sf::Context context;
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // A null answer becomes an empty name, which matches no software renderer and is kept for
        // the rest of the run.
        return std::string(text ? text : "");
    }();
    return name;
}

bool GraphicsDriver::isSoftware()
{
    return namesSoftwareRenderer(rendererName());
}

bool GraphicsDriver::namesSoftwareRenderer(const std::string& renderer)
{
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "GDI Generic"}) {
        if (renderer.find(software) != std::string::npos)
            return true;
    }
    return false;
}

bool GraphicsDriver::limitSoftwareThreads()
{
    // Tested here too, so that the screen is not asked for its size when the variable already
    // decides.
    if (std::getenv("LP_NUM_THREADS"))
        return false;
    return limitSoftwareThreads(DisplayConnection::screenSize());
}

bool GraphicsDriver::limitSoftwareThreads(sf::Vector2u screen)
{
    if (std::getenv("LP_NUM_THREADS"))
        return false;
#ifdef _WIN32
    return _putenv_s("LP_NUM_THREADS", softwareThreadsFor(screen)) == 0;
#else
    return setenv("LP_NUM_THREADS", softwareThreadsFor(screen), 0) == 0;
#endif
}

const char* GraphicsDriver::softwareThreadsFor(sf::Vector2u screen)
{
    constexpr unsigned long long kLargestMeasured = 2560ull * 1440ull;
    // Widened before multiplying, so the product cannot wrap. 1920 x 1080 gives 2073600, within
    // the limit of 3686400, hence "2"; 3840 x 2160 gives 8294400, hence "4".
    const unsigned long long pixels = static_cast<unsigned long long>(screen.x) * screen.y;
    return pixels > 0 && pixels <= kLargestMeasured ? "2" : "4";
}

}
