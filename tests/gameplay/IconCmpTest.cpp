/*
 * Checks that an icon places its sprite relative to its owner and picks the sheet row of the
 * selected animation.
 */
#include <gtest/gtest.h>

#include "gameplay/IconCmp.hpp"
#include "physics/SteeringCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/RenderManager.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <memory>

namespace loam {
namespace {

TEST(IconCmp, FollowsItsOwnerAtItsOffsetAndShowsTheRowOfItsLevel)
{
    GameObject cow("Cow");
    cow.addComponent(std::make_shared<SteeringCmp>(cow, 16.f));
    cow.setPosition(40.f, 60.f);
    auto sheet = std::make_shared<sf::Texture>();
    ASSERT_TRUE(sheet->create(16, 80));
    IconCmp icon(cow, RenderManager::getInstance().getWindow(), sheet, 1, 5, false, 1.f, IconCmp::Heart);
    // Rows follow the order of this table, one frame each, so 49 is the third row of 16 px and its
    // rectangle starts at y = 32.
    icon.addAnimations({{47, 1}, {48, 1}, {49, 1}, {50, 1}, {51, 1}});
    ASSERT_TRUE(icon.init());
    EXPECT_EQ(icon.getKind(), IconCmp::Heart);
    EXPECT_EQ(icon.getOffset(), sf::Vector2f(1.f, 1.f));

    icon.setOffset(sf::Vector2f(0.f, 21.5f));
    icon.setAnimation(49);
    icon.update(2.5f);
    // Owner position plus offset: (40 + 0, 60 + 21.5).
    EXPECT_EQ(icon.getSprite()->getPosition(), sf::Vector2f(40.f, 81.5f));
    EXPECT_EQ(icon.getSprite()->getTextureRect(), sf::IntRect(0, 32, 16, 16));
    EXPECT_EQ(icon.elapsedFrames, 2.5f);

    // 52 is not in the table, so the request is ignored and 49 stays selected.
    icon.setAnimation(52);
    icon.update(0.f);
    EXPECT_EQ(icon.getAnimation(), 49);
}

}
}
