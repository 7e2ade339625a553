/*
 * Checks how ScreenText::drawFitted fits a line into a given width: it shrinks the lettering first
 * and cuts the text, ending it in "...", only when the smallest size is still too wide. Each case
 * compares the returned string with the input, then measures the pixels actually drawn.
 */
#include "states/ScreenText.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <string>

namespace loam {
namespace {

/// The columns the lettering covers on a black target.
struct Span {
    // Stays -1 when no column holds lettering, which the test uses to detect an empty picture.
    int left = -1;
    int right = -1;
};

// Scans column by column and leaves a column at its first pixel that is not black. left is set
// once, right moves on with each hit: lettering in columns 200 to 599 gives exactly those two. The
// target must have been displayed first.
Span drawnSpan(const sf::RenderTexture& target)
{
    const sf::Image image = target.getTexture().copyToImage();
    Span span;
    for (unsigned x = 0; x < image.getSize().x; ++x) {
        for (unsigned y = 0; y < image.getSize().y; ++y) {
            if (image.getPixel(x, y) != sf::Color::Black) {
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
    ASSERT_TRUE(font.loadFromFile("../Engine/Assets/Fonts/arial.ttf"));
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
            ASSERT_GT(drawn.size(), 3u);
            EXPECT_EQ(drawn.substr(drawn.size() - 3), "...");
            EXPECT_EQ(drawn.substr(0, drawn.size() - 3), c.text.substr(0, drawn.size() - 3));
            // Not cut by more than it had to be.
            sf::Text oneMore(sf::String::fromUtf8(c.text.begin(), c.text.begin() + drawn.size() - 2) + "...", font, 18);
            // The trial line keeps one byte more than the result did: 50 bytes returned are 47 of
            // text and three dots, so 48 are tried. The outline widens the measured bounds, so it
            // has to be set before measuring.
            oneMore.setOutlineThickness(2.f);
            EXPECT_GT(oneMore.getLocalBounds().width, c.width);
        } else {
            EXPECT_EQ(drawn, c.text);
        }
        const Span span = drawnSpan(target);
        ASSERT_GE(span.left, 0) << "nothing drawn";
        // Both ends are inclusive, hence the + 1.
        EXPECT_LE(static_cast<float>(span.right - span.left + 1), c.width);
        EXPECT_NEAR((span.left + span.right) / 2.f, 400.f, 3.f);
    }
}

}
}
