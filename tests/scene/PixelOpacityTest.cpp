/*
 * Checks a record of which pixels of an image are fully opaque, built once from the image and then
 * asked about a rectangle or the whole picture. A single pixel below full alpha makes an area not
 * opaque. Areas that are empty or reach outside the picture count as not opaque as well.
 */
#include "scene/PixelOpacity.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace loam {
namespace {

// Rows of 130 pixels span three words of bits; see-through pixels sit on the words' edges.
TEST(PixelOpacityTest, AnAreaIsOpaqueOnlyWhereEveryPixelOfItIs)
{
    sf::Image image;
    image.create(130, 4, sf::Color(10, 20, 30));
    // Alpha 254 is already see-through. With 64 bits a word, x = 63 is the last bit of the first
    // word, 64 the first of the second and 129 the last of the row, since 130 = 64 + 64 + 2.
    image.setPixel(63, 1, sf::Color(10, 20, 30, 254));
    image.setPixel(64, 2, sf::Color::Transparent);
    image.setPixel(129, 3, sf::Color::Transparent);
    const PixelOpacity opacity(image);
    EXPECT_EQ(opacity.getSize(), sf::Vector2u(130, 4));
    EXPECT_FALSE(opacity.isOpaque());

    // The areas stop just short of a see-through pixel, hit it or cross a word's edge. In the last
    // case left + width is 1 + 2147483647, which does not fit an int, so the bounds test must not
    // rely on that sum.
    const struct {
        const char* what;
        sf::IntRect area;
        bool opaque;
    } cases[] = {
        {"the first row, across every word", {0, 0, 130, 1}, true},
        {"up to the see-through pixel at the end of the first word", {0, 1, 63, 1}, true},
        {"that pixel", {63, 1, 1, 1}, false},
        {"across the first words' edge, above the see-through pixel", {60, 0, 10, 2}, false},
        {"at the start of the second word", {64, 2, 1, 1}, false},
        {"the second word's rest", {65, 0, 64, 3}, true},
        {"the last pixel", {129, 3, 1, 1}, false},
        {"everything but the last column", {0, 3, 129, 1}, true},
        {"one past the right edge", {120, 0, 11, 1}, false},
        {"one past the bottom", {0, 0, 10, 5}, false},
        {"left of the picture", {-1, 0, 5, 1}, false},
        {"of no width", {0, 0, 0, 1}, false},
        {"reaching past what an int holds", {1, 0, 2147483647, 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opacity.isOpaque(c.area), c.opaque) << c.what;
}

TEST(PixelOpacityTest, AWholePictureIsOpaqueOnlyWithNoSeeThroughPixelAndSomePixels)
{
    sf::Image solid;
    solid.create(3, 2, sf::Color::White);
    EXPECT_TRUE(PixelOpacity(solid).isOpaque());
    solid.setPixel(2, 1, sf::Color(255, 255, 255, 254));
    EXPECT_FALSE(PixelOpacity(solid).isOpaque());
    // Without pixels there is no see-through one either, yet the answer is false, as an empty
    // picture covers nothing.
    EXPECT_FALSE(PixelOpacity(sf::Image()).isOpaque());
    EXPECT_FALSE(PixelOpacity().isOpaque(sf::IntRect(0, 0, 1, 1)));
}

}
}
