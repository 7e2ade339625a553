#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace loam {
namespace {

// The tests run in build/bin, where the game finds its files.
const std::string kIcons = "../Engine/Assets/Thornpop/";
constexpr unsigned kSide = 16;
constexpr unsigned kLevels = 5;

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;
/// One icon as a view shows it, over the garden's grass: its pixels' colours, 0 to 255 each.
using Seen = std::vector<Rgb>;

double toLinear(double value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toScreen(double linear)
{
    const double l = std::min(std::max(linear, 0.0), 1.0);
    return 255.0 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055);
}

/// How a view turns a colour, in linear light.
struct View {
    const char* name;
    bool grey;
    /// The dichromat's colours from the trichromat's (Machado, Oliveira and Fernandes 2009,
    /// severity 1.0); unused for grey.
    Matrix matrix;
};

const std::vector<View> kViews {
    {"greyscale", true, {}},
    {"protanopia", false,
        {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", false,
        {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", false,
        {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

/// The grass most beds lie on: what shows through an icon's clear pixels.
const Rgb kGrass {0x68, 0xb4, 0x58};

Rgb seenThrough(const View& view, const Rgb& colour)
{
    const Rgb linear {toLinear(colour[0]), toLinear(colour[1]), toLinear(colour[2])};
    if (view.grey) {
        const double y = toScreen(0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]);
        return {y, y, y};
    }
    Rgb out {};
    for (std::size_t row = 0; row < 3; ++row) {
        double sum = 0.0;
        for (std::size_t column = 0; column < 3; ++column)
            sum += view.matrix[row][column] * linear[column];
        out[row] = toScreen(sum);
    }
    return out;
}

/// Level `level` of a one-column sheet of kLevels icons, best at the top, through `view`.
Seen iconSeen(const sf::Image& sheet, unsigned level, const View& view)
{
    Seen seen;
    for (unsigned y = 0; y < kSide; ++y) {
        for (unsigned x = 0; x < kSide; ++x) {
            const sf::Color pixel = sheet.getPixel(x, level * kSide + y);
            const double alpha = pixel.a / 255.0;
            const Rgb over {pixel.r * alpha + kGrass[0] * (1.0 - alpha), pixel.g * alpha + kGrass[1] * (1.0 - alpha),
                pixel.b * alpha + kGrass[2] * (1.0 - alpha)};
            seen.push_back(seenThrough(view, over));
        }
    }
    return seen;
}

/// The mean over the pixels and channels of how far two icons differ, 0 to 255.
double meanDifference(const Seen& a, const Seen& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            sum += std::abs(a[i][c] - b[i][c]);
    }
    return sum / static_cast<double>(a.size() * 3);
}

sf::Image loadSheet(const std::string& file)
{
    sf::Image sheet;
    EXPECT_TRUE(sheet.loadFromFile(kIcons + file)) << file;
    EXPECT_EQ(sheet.getSize(), sf::Vector2u(kSide, kSide * kLevels)) << file;
    return sheet;
}

const char* const kSheets[] = {"Sanity.png", "WaterIcon.png", "HeartIcon.png"};

// A clear margin: as much as four cells of the icons' 8 x 8 grid (16 of their 256 pixels) changing
// by 80 of 255 levels, 16 x 80 / 256 = 5, about what one more row of the drop filled or one mark
// of a face moved gives where the view has taken every colour away. A level told apart by a tint
// alone, as five faces of one olive or a heart one row of pink fuller, stays below it.
constexpr double kClearMargin = 5.0;

TEST(IconColourVisionTest, EveryLevelOfEachIconDiffersFromEveryOtherInGreyAndToEachColourBlindness)
{
    for (const char* file : kSheets) {
        const sf::Image sheet = loadSheet(file);
        if (sheet.getSize() != sf::Vector2u(kSide, kSide * kLevels))
            continue;
        for (const View& view : kViews) {
            std::vector<Seen> levels;
            for (unsigned level = 0; level < kLevels; ++level)
                levels.push_back(iconSeen(sheet, level, view));
            for (unsigned a = 0; a < kLevels; ++a) {
                for (unsigned b = a + 1; b < kLevels; ++b) {
                    EXPECT_GE(meanDifference(levels[a], levels[b]), kClearMargin)
                        << file << " levels " << a << " and " << b << " in " << view.name;
                }
            }
        }
    }
}

TEST(IconColourVisionTest, EveryFaceOfSanityHasMarksOfItsOwnShape)
{
    // The ink of the eyes, the mouth and the outline, darker than any face's fill or its shading.
    const sf::Image sheet = loadSheet("Sanity.png");
    ASSERT_EQ(sheet.getSize(), sf::Vector2u(kSide, kSide * kLevels));
    const View& grey = kViews.front();
    std::vector<std::vector<bool>> ink;
    for (unsigned level = 0; level < kLevels; ++level) {
        std::vector<bool> dark;
        for (const Rgb& pixel : iconSeen(sheet, level, grey))
            dark.push_back(pixel[0] < 60.0);
        ink.push_back(dark);
    }
    // Four cells of the grid: a mark of its own, not a pixel astray.
    const int kOwnShape = 16;
    for (unsigned a = 0; a < kLevels; ++a) {
        for (unsigned b = a + 1; b < kLevels; ++b) {
            int differ = 0;
            for (std::size_t i = 0; i < ink[a].size(); ++i)
                differ += ink[a][i] != ink[b][i] ? 1 : 0;
            EXPECT_GE(differ, kOwnShape) << "faces " << a << " and " << b;
        }
    }
}

}
}
