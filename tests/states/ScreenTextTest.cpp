/*
 * Draws lettering into off-screen render textures and reads the pixels back, so what is judged is
 * what was really painted. The first test compares the string returned by the fitted drawing with
 * the lit columns, the second compares lit columns and rows with the same letters measured
 * directly by SFML. Both need the target cleared to black before drawing and display() called
 * before the image is copied, since every pixel that is not black counts as lettering.
 */
#include "states/ScreenText.hpp"

#include "platform/FontLookup.hpp"
#include "scene/DesignSpace.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace loam {
namespace {

/// The columns the lettering covers on a black target.
struct Span {
    // Stays -1 when no pixel is lit, which the tests assert against before they use the numbers.
    int left = -1;
    int right = -1;
};

Span drawnSpan(const sf::RenderTexture& target)
{
    const sf::Image image = target.getTexture().copyToImage();
    Span span;
    for (unsigned x = 0; x < image.getSize().x; ++x) {
        for (unsigned y = 0; y < image.getSize().y; ++y) {
            if (image.getPixel(x, y) != sf::Color::Black) {
                // Columns run left to right, so left keeps the first lit one while right moves on
                // to the latest. Lit columns 350 to 449 give a width of 449 - 350 + 1 = 100 and a
                // middle of 399.5.
                span.left = span.left < 0 ? static_cast<int>(x) : span.left;
                span.right = static_cast<int>(x);
                break;
            }
        }
    }
    return span;
}

TEST(ScreenTextTest, AFittedLineShrinksDownToTheSmallestSizeThenIsCutShort)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(FontLookup::ownFont));
    const std::string longLine(300, 'w');
    const struct {
        const char* what;
        std::string text;
        float width;
        bool cut;
    } cases[] = {
        {"a short line, whole", "Cannot play this level", 600.f, false},
        {"a line that fits once smaller, whole", "Cannot play this level: it has no farmer", 400.f, false},
        {"a line too long at the smallest size, cut", longLine, 600.f, true},
        {"a name in UTF-8, whole", "K\xc3\xbche.png", 600.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(800, 80));
        target.clear(sf::Color::Black);
        const std::string drawn = ScreenText::drawFitted(target, font, c.text, 28, 18, {400.f, 20.f}, c.width);
        target.display();
        if (c.cut) {
            // More than three bytes means some text was kept before the dots, and keeps the
            // unsigned subtractions below from wrapping round.
            ASSERT_GT(drawn.size(), 3u);
            EXPECT_EQ(drawn.substr(drawn.size() - 3), "...");
            EXPECT_EQ(drawn.substr(0, drawn.size() - 3), c.text.substr(0, drawn.size() - 3));
            // Not cut by more than it had to be.
            sf::Text oneMore(sf::String::fromUtf8(c.text.begin(), c.text.begin() + drawn.size() - 2) + "...", font, 18);
            // With 43 bytes drawn, 40 came from the text, so this string holds 41 and the dots.
            // The outline widens the local bounds and so belongs in the measurement.
            oneMore.setOutlineThickness(2.f);
            EXPECT_GT(oneMore.getLocalBounds().width, c.width);
        } else {
            EXPECT_EQ(drawn, c.text);
        }
        const Span span = drawnSpan(target);
        ASSERT_GE(span.left, 0) << "nothing drawn";
        EXPECT_LE(static_cast<float>(span.right - span.left + 1), c.width);
        EXPECT_NEAR((span.left + span.right) / 2.f, 400.f, 3.f);
    }
}

/// The rows the lettering covers on a black target.
Span drawnRows(const sf::RenderTexture& target)
{
    const sf::Image image = target.getTexture().copyToImage();
    // The same struct holds rows here: left is the topmost lit row, right the lowest.
    Span span;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            if (image.getPixel(x, y) != sf::Color::Black) {
                span.left = span.left < 0 ? static_cast<int>(y) : span.left;
                span.right = static_cast<int>(y);
                break;
            }
        }
    }
    return span;
}

TEST(ScreenTextTest, ALineIsPlacedThroughTheDesignSpaceAndDrawnAtTheWindowsOwnSize)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(FontLookup::ownFont));
    const struct {
        sf::Vector2u window;
        /// Where design (960, 540) lands, and window pixels per design pixel.
        sf::Vector2f middle;
        // The smaller of the two window ratios: for 1280 x 900 that is 1280 / 1920 = 2/3, not 900
        // / 1080, and the middle lands at 90 + 540 * 2/3 = 450.
        float scale;
    } cases[] = {
        {{1920, 1080}, {960.f, 540.f}, 1.f},
        {{3840, 2160}, {1920.f, 1080.f}, 2.f},
        // Bars above and below: the design space is 1280 x 720, 90 px down.
        {{1280, 900}, {640.f, 450.f}, 2.f / 3.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(c.window.x, c.window.y));
        target.setView(DesignSpace::view(c.window));
        target.clear(sf::Color::Black);
        Lettering look;
        // The text measured directly below has no outline either, so the lit pixels can be
        // compared with it.
        look.outlineThickness = 0.f;
        ScreenText::draw(target, font, ScreenLine {"HHHH", 60, {960.f, 540.f}, 1000.f, look});
        target.display();
        const Span columns = drawnSpan(target);
        const Span rows = drawnRows(target);
        ASSERT_GE(columns.left, 0) << "nothing drawn";
        EXPECT_NEAR((columns.left + columns.right) / 2.f, c.middle.x, 2.f);
        EXPECT_NEAR(static_cast<float>(rows.left), c.middle.y, 1.5f) << "the capitals' top";
        // As wide and high as capitals of that size drawn directly.
        sf::Text direct("HHHH", font, static_cast<unsigned>(std::lround(60.f * c.scale)));
        // At scale 2/3 the direct text has size 40, so glyphs of 60 drawn too large or too small
        // for the window miss the tolerance.
        EXPECT_NEAR(static_cast<float>(rows.right - rows.left + 1), direct.getLocalBounds().height, 1.5f);
        EXPECT_NEAR(static_cast<float>(columns.right - columns.left + 1), direct.getLocalBounds().width, 1.5f);
    }
}

}
}
