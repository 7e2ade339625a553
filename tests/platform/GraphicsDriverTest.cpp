/*
 * Checks how the graphics driver is recognised and how many threads a software renderer is given
 * for a screen size. The thread count travels through the environment variable LP_NUM_THREADS, so
 * that test saves and restores it. The last two tests need a real display: they compare what is
 * read before a window exists with what SFML and an active window report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/DisplayConnection.hpp"
#include "platform/GraphicsDriver.hpp"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/Window.hpp>

namespace loam {
namespace {

// The AMD name contains LLVM as llvmpipe's does, so that word alone must not count as a sign of
// software rendering.
TEST(GraphicsDriver, TellsSoftwareRenderersFromGraphicsCards)
{
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphicsDriver::namesSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(GraphicsDriver, SetsTheSoftwareRenderersThreadsOnlyWhereThePlayerHasNot)
{
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied, because the pointer from getenv may no longer be valid once the variable is changed.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // A null players means the variable is unset. Any value already there is kept, even an empty
    // one. Otherwise 2560 x 1440 still gets 2 threads and 3840 x 2160 gets 4, as does an unknown
    // screen of 0 x 0.
    const struct {
        const char* players;
        sf::Vector2u screen;
        const char* after;
        bool set;
    } cases[] = {
        {nullptr, {1280, 800}, "2", true},
        {nullptr, {1920, 1080}, "2", true},
        {nullptr, {2560, 1440}, "2", true},
        {nullptr, {3840, 2160}, "4", true},
        {nullptr, {0, 0}, "4", true},
        {"16", {1920, 1080}, "16", false},
        {"1", {3840, 2160}, "1", false},
        {"", {1920, 1080}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.players ? c.players : "unset") + " on " + std::to_string(c.screen.x) + " x "
                     + std::to_string(c.screen.y));
        if (c.players)
            setenv("LP_NUM_THREADS", c.players, 1);
        else
            unsetenv("LP_NUM_THREADS");
        EXPECT_EQ(GraphicsDriver::limitSoftwareThreads(c.screen), c.set);
        const char* now = std::getenv("LP_NUM_THREADS");
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ(now, c.after);
    }
    if (saved)
        setenv("LP_NUM_THREADS", saved->c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

// Asked before any window exists, as the threads are chosen, the screen is the one SFML sees.
TEST(GraphicsDriver, TheScreenItChoosesTheThreadsForIsTheDesktops)
{
    const sf::Vector2u screen = DisplayConnection::screenSize();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(screen, sf::Vector2u(desktop.width, desktop.height));
    // A product above zero means that neither side is zero.
    EXPECT_GT(screen.x * screen.y, 0u);
}

// Read before any window exists, the name is the driver that a window then draws with.
TEST(GraphicsDriver, NamesBeforeAnyWindowTheRendererThatTheWindowsGet)
{
    const std::string name = GraphicsDriver::rendererName();
    sf::Window window(sf::VideoMode(64, 64), "Peaflare", sf::Style::None);
    // glGetString needs an active context and returns null without one.
    ASSERT_TRUE(window.setActive(true));
    const auto* windows = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(windows, nullptr);
    EXPECT_NE(name, "");
    EXPECT_EQ(name, windows);
}

}
}
