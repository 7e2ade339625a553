/*
 * Checks how a 1920 x 1080 design area is fitted into windows of other shapes. The fitted pixel
 * rectangle is the base: the viewport has to describe the same rectangle as fractions of the
 * window, and mapping a pixel back has to give a design position inside it and nothing outside it.
 * The views built from it differ between windows in their viewport alone. The last test draws into
 * a render texture and reads the pixels back to see what a clear touches.
 */
#include "scene/DesignSpace.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace loam {
namespace {

// The smaller scale decides. For 1280 x 800, 1280 / 1920 = 0.667 is less than 800 / 1080 = 0.741,
// so the height is 720 and (800 - 720) / 2 = 40 rows are left above. For 1366 x 768 the width
// comes to 1365.33 and is cut to 1365; the one spare column stays on the right.
TEST(DesignSpaceTest, FitsEveryWindowUniformlyAndCentred)
{
    struct Case {
        sf::Vector2u window;
        sf::IntRect fitted;
    };
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}},
        {{1366, 768}, {0, 0, 1365, 768}},
        {{1280, 800}, {0, 40, 1280, 720}},
        {{2560, 1440}, {0, 0, 2560, 1440}},
        {{3840, 2160}, {0, 0, 3840, 2160}},
        {{2560, 1080}, {320, 0, 1920, 1080}},
        {{800, 600}, {0, 75, 800, 450}},
        {{1920, 1200}, {0, 60, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        EXPECT_EQ(DesignSpace::pixelRect(c.window), c.fitted);
        const sf::FloatRect viewport = DesignSpace::viewport(c.window);
        // Scaled back up, the fractions must land on the same whole pixels as the rectangle, or
        // drawing and mouse mapping would drift apart.
        EXPECT_FLOAT_EQ(viewport.left * c.window.x, static_cast<float>(c.fitted.left));
        EXPECT_FLOAT_EQ(viewport.width * c.window.x, static_cast<float>(c.fitted.width));
        EXPECT_FLOAT_EQ(viewport.top * c.window.y, static_cast<float>(c.fitted.top));
        EXPECT_FLOAT_EQ(viewport.height * c.window.y, static_cast<float>(c.fitted.height));
    }
}

TEST(DesignSpaceTest, MapsWindowPixelsToDesignPositionsAndBarsToNothing)
{
    struct Case {
        sf::Vector2u window;
        sf::Vector2i pixel;
        // Empty for a pixel on a bar or outside the window.
        std::optional<sf::Vector2f> design;
    };
    // The rectangle's left and top edges belong to it, its right and bottom edges do not. In 800 x
    // 600 it spans rows 75 to 524, so row 75 maps to 0 and row 525 to nothing; column 400 maps to
    // 400 * 1920 / 800 = 960. In 1366 x 768 column 1365 is the spare one, and row 384 maps to 384
    // * 1080 / 768 = 540.
    const Case cases[] = {
        {{1920, 1080}, {350, 400}, sf::Vector2f(350.f, 400.f)},
        {{1920, 1080}, {1919, 1079}, sf::Vector2f(1919.f, 1079.f)},
        {{1366, 768}, {0, 384}, sf::Vector2f(0.f, 540.f)},
        {{1366, 768}, {1365, 384}, std::nullopt},
        {{3840, 2160}, {700, 800}, sf::Vector2f(350.f, 400.f)},
        {{2560, 1080}, {320 + 350, 400}, sf::Vector2f(350.f, 400.f)},
        {{2560, 1080}, {100, 400}, std::nullopt},
        {{2560, 1080}, {2250, 400}, std::nullopt},
        {{800, 600}, {400, 20}, std::nullopt},
        {{800, 600}, {400, 75}, sf::Vector2f(960.f, 0.f)},
        {{800, 600}, {400, 525}, std::nullopt},
        {{1920, 1080}, {-1, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y) + " at " + std::to_string(c.pixel.x)
            + "," + std::to_string(c.pixel.y));
        const auto design = DesignSpace::toDesign(c.pixel, c.window);
        // Stops here on a mismatch, so that the expected value is not read below when there is
        // none.
        ASSERT_EQ(design.has_value(), c.design.has_value());
        if (design) {
            EXPECT_NEAR(design->x, c.design->x, 0.01f);
            EXPECT_NEAR(design->y, c.design->y, 0.01f);
        }
    }
}

TEST(DesignSpaceTest, TheFittedViewShowsTheSameAreaOnEveryWindow)
{
    // An area of the design's own 16:9 shape, 0.21 of its size, away from the design's middle so
    // that a view centred anew would be noticed.
    const sf::View area(sf::Vector2f(300.f, 200.f), sf::Vector2f(403.2f, 226.8f));
    for (const sf::Vector2u window : {sf::Vector2u(1920, 1080), sf::Vector2u(1366, 768), sf::Vector2u(2560, 1080)}) {
        const sf::View fitted = DesignSpace::fittedView(area, window);
        EXPECT_EQ(fitted.getSize(), area.getSize());
        EXPECT_EQ(fitted.getCenter(), area.getCenter());
        EXPECT_EQ(fitted.getViewport(), DesignSpace::viewport(window));
    }
}

TEST(DesignSpaceTest, ClearsTheFittedRectangleBlackUnlessCoveredAndTheBarsGreyAlways)
{
    struct Case {
        sf::Vector2u size;
        // Sample points inside the fitted rectangle, at its corners or middle; they are expected
        // to be black just when it is not covered.
        std::vector<sf::Vector2u> black;
        std::vector<sf::Vector2u> bar;
    };
    // 128 x 80 fits 128 x 72, leaving 4 rows above and below, so rows 4 to 75 are inside. 256 x
    // 108 fits 192 x 108, leaving 32 columns on each side, so columns 32 to 223 are inside. The
    // points sit on both sides of those edges.
    const Case cases[] = {
        {{192, 108}, {{0, 0}, {191, 107}, {96, 54}}, {}},
        {{128, 80}, {{0, 4}, {127, 75}, {64, 40}}, {{0, 0}, {127, 3}, {0, 76}, {127, 79}}},
        {{256, 108}, {{32, 0}, {223, 107}}, {{0, 0}, {31, 107}, {224, 0}, {255, 107}}},
    };
    for (const Case& c : cases) {
        // Covered by what the frame draws first, the fitted rectangle is left as it was.
        for (const bool covered : {false, true}) {
            SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + (covered ? " covered" : ""));
            sf::RenderTexture target;
            ASSERT_TRUE(target.create(c.size.x, c.size.y));
            // Red is a colour the clear does not use, so a pixel still red was not touched.
            target.clear(sf::Color::Red);
            const sf::View shown = DesignSpace::view(c.size);
            target.setView(shown);

            DesignSpace::clear(target, covered);
            // The texture holds the finished drawing only after display().
            target.display();

            // Clearing must leave the caller's view in place, since the frame is drawn with it
            // next.
            EXPECT_EQ(target.getView().getViewport(), shown.getViewport());
            EXPECT_EQ(target.getView().getSize(), shown.getSize());
            const sf::Image pixels = target.getTexture().copyToImage();
            const bool bars = !c.bar.empty();
            // When covered, a target with bars turns the bar colour all over, the rectangle
            // included, because the picture will be drawn over that part; a target without bars is
            // not cleared at all.
            const sf::Color inside = !covered ? sf::Color::Black : bars ? DesignSpace::barColor : sf::Color::Red;
            for (const sf::Vector2u at : c.black)
                EXPECT_EQ(pixels.getPixel(at.x, at.y), inside) << at.x << "," << at.y;
            for (const sf::Vector2u at : c.bar)
                EXPECT_EQ(pixels.getPixel(at.x, at.y), DesignSpace::barColor) << at.x << "," << at.y;
        }
    }
}

}
}
