#include "gameplay/IconLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace loam {
namespace {

using Icons = std::vector<IconLayout::Icon>;

/// A plant's three icons where its recipe puts them, for a 32-px frame at `corner`.
void addPlant(Icons& icons, int plant, sf::Vector2f corner)
{
    for (const sf::Vector2f offset : {sf::Vector2f(11.034f, -3.f), sf::Vector2f(0.f, 14.545f), sf::Vector2f(0.f, 21.333f)})
        icons.push_back({plant, sf::FloatRect(corner.x + offset.x, corner.y + offset.y, 8.f, 8.f)});
}

sf::FloatRect laidOut(const IconLayout::Icon& icon, sf::Vector2f corner)
{
    return {corner.x, corner.y, icon.place.width, icon.place.height};
}

TEST(IconLayout, NoIconOfOnePlantLiesOnAnotherPlantsAndTheFirstPlantKeepsItsPlaces)
{
    struct Case {
        std::string name;
        std::vector<sf::Vector2f> plants;
    };
    const std::vector<Case> cases {
        {"a bed's four on one spot", {{24.f, 16.f}, {24.f, 16.f}, {24.f, 16.f}, {24.f, 16.f}}},
        {"neighbours half a frame apart", {{0.f, 0.f}, {9.5f, 3.25f}, {-7.f, 12.f}, {20.f, -6.f}}},
        {"a crowd of twelve", {{0.f, 0.f}, {2.f, 1.f}, {4.f, 2.f}, {6.f, 3.f}, {1.f, 5.f}, {3.f, 6.f}, {5.f, 7.f},
                                  {7.f, 8.f}, {0.5f, 9.f}, {2.5f, 10.f}, {4.5f, 11.f}, {6.5f, 12.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icons icons;
        for (std::size_t plant = 0; plant < c.plants.size(); ++plant)
            addPlant(icons, static_cast<int>(plant), c.plants[plant]);
        const std::vector<sf::Vector2f> corners = IconLayout::layOut(icons);
        ASSERT_EQ(corners.size(), icons.size());

        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(laidOut(icons[i], corners[i]), icons[i].place);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            for (std::size_t j = 0; j < icons.size(); ++j) {
                if (icons[i].plant == icons[j].plant)
                    continue;
                EXPECT_FALSE(IconLayout::overlap(laidOut(icons[i], corners[i]), laidOut(icons[j], corners[j])))
                    << "icon " << i << " at " << corners[i].x << ", " << corners[i].y << " and icon " << j
                    << " at " << corners[j].x << ", " << corners[j].y;
            }
        }
        // A moved icon stays beside the crowd it was moved out of.
        for (std::size_t i = 0; i < icons.size(); ++i) {
            EXPECT_LE(std::abs(corners[i].x - icons[i].place.left), 8.f * static_cast<float>(c.plants.size()));
            EXPECT_LE(std::abs(corners[i].y - icons[i].place.top), 8.f * static_cast<float>(c.plants.size()));
        }
    }
}

TEST(IconLayout, AnIconMovesOnlyWhereAnotherPlantsIconHoldsItsPlace)
{
    Icons icons;
    addPlant(icons, 0, {0.f, 0.f});
    // Far away: everything keeps its place.
    addPlant(icons, 1, {100.f, 0.f});
    // Its water icon on plant 0's sanity icon, nothing else of it in the way.
    addPlant(icons, 2, {11.f, -18.f});
    const std::vector<sf::Vector2f> corners = IconLayout::layOut(icons);

    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(laidOut(icons[i], corners[i]), icons[i].place) << i;
    EXPECT_EQ(laidOut(icons[6], corners[6]), icons[6].place);
    EXPECT_NE(laidOut(icons[7], corners[7]), icons[7].place);
    EXPECT_FALSE(IconLayout::overlap(laidOut(icons[7], corners[7]), icons[0].place));
    // The nearest free place: one icon's width or height away at most.
    EXPECT_LE(std::hypot(corners[7].x - icons[7].place.left, corners[7].y - icons[7].place.top), 8.f);
    // A plant's own icons keep the places their recipe gives them among themselves.
    EXPECT_TRUE(IconLayout::overlap(laidOut(icons[1], corners[1]), laidOut(icons[2], corners[2])));
}

TEST(IconLayout, EdgesThatMeetDoNotOverlap)
{
    EXPECT_FALSE(IconLayout::overlap({0.f, 0.f, 8.f, 8.f}, {8.f, 0.f, 8.f, 8.f}));
    EXPECT_FALSE(IconLayout::overlap({0.1f, 0.f, 8.f, 8.f}, {8.1f + 1e-5f, 4.f, 8.f, 8.f}));
    EXPECT_TRUE(IconLayout::overlap({0.f, 0.f, 8.f, 8.f}, {7.5f, 7.5f, 8.f, 8.f}));
}

}
}
