/*
 * Checks the overlap test between two rectangles and the collision pass built on it. The fixture
 * makes objects with box colliders, registers them with the PhysicsManager singleton and runs a
 * pass; the tests then read object positions and the recorded trigger contacts. Solid boxes push
 * each other apart, while triggers just record whom they touch. Registration order matters
 * throughout: it picks a trigger's contact and, between two solids without a MoveCmp, which one
 * gives way.
 */
#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "physics/BoxCollisionCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "physics/PhysicsFixtures.hpp"
#include "physics/PhysicsManager.hpp"
#include "scene/GameObjectManager.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

// Rectangles are left, top, width, height. normal and depth are compared for hits alone.
struct OverlapCase {
    const char* name;
    sf::FloatRect a;
    sf::FloatRect b;
    bool hit;
    sf::Vector2f normal;
    float depth;
};

TEST(OverlapTest, NormalPointsFromBTowardAAlongTheShallowerAxis)
{
    // The depth is the smaller of the two axis overlaps. Boxes at 0 and 8 on x, each 10 wide,
    // overlap by 10 - 8 = 2, against 8 on y, so x is chosen. A tie such as 3 by 3 goes to y, and
    // level centres give the negative direction. An overlap of 0 is no hit.
    const OverlapCase cases[] = {
        {"edges touching on x", {0, 0, 10, 10}, {10, 0, 10, 10}, false, {}, 0},
        {"edges touching on y", {0, 0, 10, 10}, {0, 10, 10, 10}, false, {}, 0},
        {"apart", {0, 0, 10, 10}, {30, 40, 5, 5}, false, {}, 0},
        {"3 by 3 resolves along y", {0, 0, 10, 10}, {7, 7, 10, 10}, true, {0, -1}, 3},
        {"shallower on x, B right", {0, 0, 10, 10}, {8, 2, 10, 10}, true, {-1, 0}, 2},
        {"shallower on x, B left", {8, 2, 10, 10}, {0, 0, 10, 10}, true, {1, 0}, 2},
        {"shallower on y, B above", {0, 8, 10, 10}, {1, 0, 10, 10}, true, {0, 1}, 2},
        {"centres level, y chosen", {0, 0, 10, 10}, {0, 0, 10, 10}, true, {0, -1}, 10},
        {"centres level, x chosen", {0, 0, 10, 30}, {0, 5, 10, 30}, true, {-1, 0}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Overlap overlap = testOverlap(c.a, c.b);
        EXPECT_EQ(overlap.hit, c.hit);
        if (!c.hit)
            continue;
        EXPECT_EQ(overlap.normal, c.normal);
        EXPECT_FLOAT_EQ(overlap.depth, c.depth);
    }
}

class CollisionPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        // Colliders left by earlier tests stay registered until a pass finds their objects gone.
        // Contacts are cleared afterwards, so nothing this pass records remains.
        physics().findCollisions();
        physics().clearTriggerContacts();
    }

    static PhysicsManager& physics() { return PhysicsManager::getInstance(); }

    /// An object of type 0 whose box is the rectangle at its position.
    std::shared_ptr<GameObject> box(const std::string& id, sf::FloatRect rect, bool trigger = false,
        bool moves = false, bool registered = true)
    {
        auto object = std::make_shared<GameObject>(id);
        object->setPosition(rect.left, rect.top);
        if (moves)
            object->addComponent(std::make_shared<MoveCmp>(*object, 150.f));
        auto collider = std::make_shared<BoxCollisionCmp>(*object, rect, trigger);
        object->addComponent(collider);
        // Brings the collider's box in line with the object's position, as no frame update runs
        // before the pass in most of these tests.
        collider->update(0.f);
        if (registered)
            physics().addCollider(collider);
        objects.push_back(object);
        return object;
    }

    // Clears first, so the contacts read afterwards come from this pass alone.
    void pass()
    {
        physics().clearTriggerContacts();
        physics().findCollisions();
    }

    // Looks the object up without adding an entry, and gives null for one that recorded no
    // contact.
    GameObject* contactOf(const std::shared_ptr<GameObject>& object) const
    {
        const auto& contacts = physics().getTriggerContacts();
        const auto found = contacts.find(object.get());
        return found == contacts.end() ? nullptr : found->second;
    }

    // Keeps the objects alive for the test, since registering a collider does not.
    std::vector<std::shared_ptr<GameObject>> objects;
};

TEST_F(CollisionPassTest, PlayerTwoPixelsIntoAWallIsPushedBackWhateverTheOrder)
{
    for (const bool wallFirst : {true, false}) {
        SCOPED_TRACE(wallFirst ? "wall registered first" : "player registered first");
        // Drops the last references to the first round's objects, so their boxes take no part in
        // the second.
        objects.clear();
        std::shared_ptr<GameObject> wall;
        if (wallFirst)
            wall = box("wall", {100, 0, 16, 16});
        // The player spans 86 to 102 on x and the wall starts at 100, an overlap of 2 against 12
        // on y, so it goes back to 84. Having a MoveCmp makes it the one to move, whichever was
        // registered first.
        const auto player = box("player", {86, 4, 16, 16}, false, true);
        if (!wallFirst)
            wall = box("wall", {100, 0, 16, 16});

        pass();
        EXPECT_EQ(player->getPosition(), sf::Vector2f(84, 4));
        EXPECT_EQ(wall->getPosition(), sf::Vector2f(100, 0));
        EXPECT_TRUE(physics().getTriggerContacts().empty());
    }
}

TEST_F(CollisionPassTest, WalkingIntoAWallEndsTheFrameOutsideIt)
{
    Game::bindActions();
    const auto wall = box("wall", {100, 0, 16, 16});
    auto player = std::make_shared<GameObject>("Player");
    player->setPlayerIndex(1);
    player->setPosition(84, 0);
    player->addComponent(std::make_shared<MoveCmp>(*player, 20.f));
    auto collider = std::make_shared<BoxCollisionCmp>(*player, sf::FloatRect(0, 0, 16, 16), false);
    player->addComponent(collider);
    physics().addCollider(collider);
    GameObjectManager::getInstance().addGameObject(player);

    InputManager::getInstance().setKeyDown(sf::Keyboard::D, true);
    // Moves the player 20 * 0.1 = 2 pixels, to 86. The collider must follow within the same
    // update: a box still at 84 would merely touch the wall, and the pass would push nothing.
    GameObjectManager::getInstance().update(0.1f);
    EXPECT_FLOAT_EQ(player->getPosition().x, 86.f);
    pass();
    EXPECT_FLOAT_EQ(player->getPosition().x, 84.f);
    // The fixture has no TearDown to release keys.
    InputManager::getInstance().setKeyDown(sf::Keyboard::D, false);
}

TEST_F(CollisionPassTest, PushesUseTheBoxesAsPlacedBeforeThePass)
{
    const auto first = box("first", {0, 0, 16, 16});
    // Overlaps first by 16 - 10 = 6. Neither has a MoveCmp, so the later registered box moves, to
    // 16.
    const auto second = box("second", {10, 0, 16, 16});
    pass();
    EXPECT_EQ(first->getPosition(), sf::Vector2f(0, 0));
    EXPECT_EQ(second->getPosition(), sf::Vector2f(16, 0));

    // Two walls on the same side: each pushes the player from its stale box.
    const auto upper = box("upper", {200, 0, 16, 16});
    const auto lower = box("lower", {200, 16, 16, 16});
    // Overlaps each wall by 2 on x and 8 on y. The second push still sees the box at 186, so both
    // add up to 186 - 4 = 182, not 184.
    const auto player = box("player", {186, 8, 16, 16}, false, true);
    pass();
    EXPECT_EQ(player->getPosition(), sf::Vector2f(182, 8));
}

TEST_F(CollisionPassTest, EachTriggerRecordsOnlyItsFirstRegisteredContact)
{
    // All four boxes overlap one another. The triggers name solid because it was registered first;
    // solid itself gets no entry and is not pushed.
    const auto solid = box("solid", {0, 0, 16, 16});
    const auto trigger = box("trigger", {4, 4, 16, 16}, true);
    const auto second = box("second", {2, 2, 16, 16}, true);
    const auto third = box("third", {6, 6, 16, 16}, true);
    pass();

    EXPECT_EQ(contactOf(trigger), solid.get());
    EXPECT_EQ(contactOf(second), solid.get());
    EXPECT_EQ(contactOf(third), solid.get());
    EXPECT_EQ(contactOf(solid), nullptr);
    EXPECT_EQ(physics().getTriggerContacts().size(), 3u);
    EXPECT_EQ(solid->getPosition(), sf::Vector2f(0, 0));

    // A trigger registered before everything it overlaps names the next one.
    const auto early = box("early", {100, 0, 16, 16}, true);
    const auto later = box("later", {104, 0, 16, 16});
    const auto latest = box("latest", {108, 0, 16, 16});
    pass();
    EXPECT_EQ(contactOf(early), later.get());
}

TEST_F(CollisionPassTest, InactiveAndUnregisteredBoxesTakeNoPart)
{
    const auto wall = box("wall", {0, 0, 16, 16});
    const auto hidden = box("hidden", {0, 0, 16, 16}, true);
    const auto player = box("player", {10, 0, 16, 16}, false, true);
    const auto zone = box("zone", {10, 0, 16, 16}, true);
    const auto stray = box("stray", {12, 0, 16, 16}, false, false, false);
    const auto pillar = box("pillar", {40, 0, 16, 16});
    const auto sleeper = box("sleeper", {44, 0, 16, 16});
    // Switched off after registration, so the pass has to look at the active state itself. zone
    // then skips wall and hidden, both registered earlier, and names player.
    wall->setActive(false);
    hidden->setActive(false);
    sleeper->setActive(false);

    pass();
    EXPECT_EQ(player->getPosition(), sf::Vector2f(10, 0));
    EXPECT_EQ(stray->getPosition(), sf::Vector2f(12, 0));
    EXPECT_EQ(sleeper->getPosition(), sf::Vector2f(44, 0));
    EXPECT_EQ(contactOf(hidden), nullptr);
    EXPECT_EQ(contactOf(zone), player.get());
    EXPECT_EQ(physics().getTriggerContacts().size(), 1u);
}

TEST_F(CollisionPassTest, BoxesOfDestroyedObjectsAreForgottenAndTheRestKeepTheirOrder)
{
    // Taken as a base, so that the count below does not depend on colliders registered elsewhere.
    const std::size_t before = physics().getColliderCount();
    auto gone = box("gone", {0, 0, 16, 16});
    const auto first = box("first", {2, 0, 16, 16}, true);
    const auto second = box("second", {4, 0, 16, 16}, true);
    const auto third = box("third", {6, 0, 16, 16}, true);
    // Both the fixture's list and the local pointer own the object, so both must let go before it
    // is destroyed.
    objects.erase(objects.begin());
    gone.reset();

    pass();
    EXPECT_EQ(physics().getColliderCount(), before + 3);
    // Tells a removal that keeps order from one that fills the gap with the last box: that would
    // put third in front, and first would name third instead of second.
    EXPECT_EQ(contactOf(first), second.get());
    EXPECT_EQ(contactOf(second), first.get());
    EXPECT_EQ(contactOf(third), first.get());
}

}
}
