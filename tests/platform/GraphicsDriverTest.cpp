#include <gtest/gtest.h>

#include <string>

#include "platform/GraphicsDriver.hpp"

namespace loam {
namespace {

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

TEST(GraphicsDriver, ReadsTheRendererOfTheDisplay)
{
    EXPECT_NE(GraphicsDriver::rendererName(), "");
}

}
}
