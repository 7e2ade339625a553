/*
 * Checks the water bar that follows a game object, first through the geometry and colours of its
 * two rectangles, then through the pixels it draws. The bar takes its size in init, its charge
 * count from the constructor or setCharges, and its place and fill width are read after update, so
 * the tests call them in that order. The pixel test draws the same rectangles once without a
 * texture and once through draw, and wants identical images.
 */
#include <gtest/gtest.h>

#include "gameplay/WaterNotiCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/RenderManager.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <vector>

namespace loam {
namespace {

// One row of the fill table: fillWidth is the width expected once charges of capacity are set.
struct BarCase {
    int capacity;
    int charges;
    float fillWidth;
};

TEST(WaterNotiCmp, FillIsTheShareOfChargesOfTheFrameWidth)
{
    GameObject player("Player");
    player.setPosition(100.f, 200.f);
    WaterNotiCmp bar(player, RenderManager::getInstance().getWindow(), 5, 5, sf::Vector2f(16.f, 8.f));
    EXPECT_EQ(bar.getBackground().getSize(), sf::Vector2f(0.f, 0.f));
    ASSERT_TRUE(bar.init());
    EXPECT_EQ(bar.getBackground().getSize(), sf::Vector2f(15.f, 3.f));
    EXPECT_EQ(bar.getBackground().getFillColor(), sf::Color(30, 30, 30, 200));
    EXPECT_EQ(bar.getFill().getFillColor(), sf::Color(0, 130, 252, 255));

    // The full width is 15, so 2 of 5 charges give 15 * 2 / 5 = 6. A capacity of 0 must give an
    // empty fill, not a division by zero.
    const std::vector<BarCase> cases = {{5, 5, 15.f}, {5, 2, 6.f}, {5, 0, 0.f}, {0, 3, 0.f}};
    for (const BarCase& c : cases) {
        WaterNotiCmp can(player, RenderManager::getInstance().getWindow(), c.capacity, 5, sf::Vector2f(16.f, 8.f));
        can.init();
        can.setCharges(c.charges);
        can.update(0.f);
        EXPECT_EQ(can.getFill().getSize(), sf::Vector2f(c.fillWidth, 2.f)) << c.charges << " of " << c.capacity;
        // The player's (100, 200) plus the offset (16, 8).
        EXPECT_EQ(can.getFill().getPosition(), sf::Vector2f(116.f, 208.f));
        EXPECT_EQ(can.getBackground().getPosition(), sf::Vector2f(116.f, 208.f));
    }
}

TEST(WaterNotiCmp, LooksLikePlainColouredRectangles)
{
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(96, 48));
    // Zoomed and a little off the pixel grid, as the play screen's camera shows it.
    target.setView(sf::View(sf::Vector2f(124.3f, 209.6f), sf::Vector2f(24.f, 12.f)));
    GameObject player("Player");
    player.setPosition(100.f, 200.f);
    WaterNotiCmp bar(player, target, 5, 2, sf::Vector2f(16.f, 8.f));
    ASSERT_TRUE(bar.init());
    bar.update(0.f);

    const auto render = [&](bool plain) {
        target.clear(sf::Color(90, 160, 60));
        if (plain) {
            // The shapes are copies, so taking their texture away leaves the bar itself as it was
            // for the second render.
            for (sf::RectangleShape shape : {bar.getBackground(), bar.getFill()}) {
                shape.setTexture(nullptr);
                target.draw(shape);
            }
        } else {
            bar.draw();
        }
        target.display();
        return target.getTexture().copyToImage();
    };
    const sf::Image expected = render(true);
    const sf::Image actual = render(false);
    const std::size_t bytes = static_cast<std::size_t>(expected.getSize().x) * expected.getSize().y * 4;
    EXPECT_TRUE(std::equal(expected.getPixelsPtr(), expected.getPixelsPtr() + bytes, actual.getPixelsPtr()));
    // The fill does show: two fifths of the bar in its blue.
    EXPECT_EQ(actual.getPixel(30, 24), sf::Color(0, 130, 252));
}

}
}
