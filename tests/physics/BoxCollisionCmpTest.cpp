/*
 * Checks where a collision box lies once update has placed it from its owner's position, type and
 * current animation frame. The box moves only in update, so the tests set up the owner first, call
 * update, and then compare the shape.
 */
#include "physics/BoxCollisionCmp.hpp"
#include "physics/PhysicsFixtures.hpp"

#include <gtest/gtest.h>

namespace loam {
namespace {

struct PlacementCase {
    const char* name;
    ObjectType type;
    bool animated;
    int frameWidth;
    int frameHeight;
    sf::Vector2f expected;
};

TEST(BoxCollisionCmpTest, PlacesTheBoxByTheOwnersTypeAndFrame)
{
    const sf::Vector2f position(100.5f, 200.f);
    // The player's expected offsets equal a third of the frame's height on x and of its width on
    // y, cut to whole numbers: 33 x 47 gives 15 and 11. The cow's are minus a quarter: 30 x 50
    // gives -12 and -7.
    const PlacementCase cases[] = {
        {"player, 48 x 32 frame", ObjectType::Player, true, 48, 32, {110.5f, 216.f}},
        {"player, 33 x 47 frame truncates", ObjectType::Player, true, 33, 47, {115.5f, 211.f}},
        {"cow, 32 x 48 frame", ObjectType::Cow, true, 32, 48, {88.5f, 192.f}},
        {"cow, 30 x 50 frame truncates", ObjectType::Cow, true, 30, 50, {88.5f, 193.f}},
        {"wall ignores its frame", ObjectType::Other, true, 48, 32, {100.5f, 200.f}},
        {"plant", ObjectType::Plant, false, 0, 0, {100.5f, 200.f}},
        {"player without animation", ObjectType::Player, false, 0, 0, {100.5f, 200.f}},
        {"cow without animation", ObjectType::Cow, false, 0, 0, {100.5f, 200.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject owner("owner");
        owner.setType(c.type);
        owner.setPosition(position);
        if (c.animated)
            test::addAnimation(owner, c.frameWidth, c.frameHeight);
        // The start of -7, -7 appears in no expected shape: update replaces it, while the size of
        // 12 x 20 stays.
        BoxCollisionCmp box(owner, sf::FloatRect(-7, -7, 12, 20), false);
        EXPECT_TRUE(box.init());
        box.update(0.f);
        EXPECT_EQ(box.getShape(), sf::FloatRect(c.expected.x, c.expected.y, 12, 20));
    }
}

TEST(BoxCollisionCmpTest, FollowsItsOwnerOnEveryUpdate)
{
    GameObject owner("owner");
    BoxCollisionCmp box(owner, sf::FloatRect(0, 0, 8, 8), true);
    EXPECT_TRUE(box.isTrigger());
    owner.setPosition(5, 6);
    box.update(0.f);
    // The owner moves after the update, so the box must still be at 5, 6 until the next one.
    owner.setPosition(-3, 40);
    EXPECT_EQ(box.getShape(), sf::FloatRect(5, 6, 8, 8));
    box.update(0.f);
    EXPECT_EQ(box.getShape(), sf::FloatRect(-3, 40, 8, 8));
}

}
}
