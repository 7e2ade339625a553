/*
 * Checks how the object manager walks its objects, removes them, replaces them and finds them by
 * id or type. Each test object carries a component that writes its name to a shared log and may
 * then run an action, so the log gives the order of a pass and the action can change the manager
 * in the middle of one. Weak pointers show whether an object has really been destroyed. The
 * manager is one shared instance, so the game is reset before and after each test.
 */
#include "scene/GameObjectManager.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

using Log = std::vector<std::string>;

class LogCmp : public IComponent {
public:
    LogCmp(GameObject& owner, std::string name, Log& log, std::function<void()> action = {})
        : IComponent(owner)
        , name(std::move(name))
        , log(log)
        , action(std::move(action))
    {
    }
    bool init() override { return true; }
    void update(float) override
    {
        log.push_back(name);
        if (action)
            action();
    }

private:
    std::string name;
    // Refers to the test's log, which has to outlive the component.
    Log& log;
    std::function<void()> action;
};

class GameObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetGame(); }
    void TearDown() override { test::resetGame(); }

    // The id also serves as the name in the log. The returned pointer is a second owner, so a test
    // that waits for destruction keeps it as a weak pointer.
    std::shared_ptr<GameObject> add(const std::string& id, std::function<void()> action = {})
    {
        auto object = std::make_shared<GameObject>(id);
        object->addComponent(std::make_shared<LogCmp>(*object, id, log, std::move(action)));
        objects.addGameObject(object);
        return object;
    }

    // The id is looked up when the action runs, not here, so an object can be given marks("b")
    // before "b" is added. An id that is not found is passed over.
    std::function<void()> marks(const std::string& id)
    {
        return [this, id] {
            if (const auto target = objects.getGameObject(id))
                target->markForDelete();
        };
    }

    GameObjectManager& objects = GameObjectManager::getInstance();
    Log log;
};

TEST_F(GameObjectManagerTest, UpdatesActiveObjectsInBytewiseIdOrderAndComponentsInListOrder)
{
    add("b");
    // The lookup in the argument needs "a" to be there already; C++17 runs add("a") before it
    // evaluates the arguments.
    add("a")->addComponent(std::make_shared<LogCmp>(*objects.getGameObject("a"), "a second", log));
    add("_");
    add("B");
    add("asleep")->setActive(false);

    // By byte value "B" is 0x42, "_" is 0x5F and "a" is 0x61, so a capital comes first and the
    // underscore falls between. "asleep" would come between "a" and "b" but is inactive.
    objects.update(0.1f);
    EXPECT_EQ(log, (Log {"B", "_", "a", "a second", "b"}));
}

TEST_F(GameObjectManagerTest, ObjectMarkedAheadOfTheWalkGoesAtTheEndOfTheSamePass)
{
    add("a", marks("b"));
    const std::weak_ptr<GameObject> target = add("b");

    // "a" is updated first and marks "b", which is then skipped and gone when the pass returns.
    objects.update(0.1f);
    EXPECT_EQ(log, (Log {"a"}));
    EXPECT_EQ(objects.getGameObject("b"), nullptr);
    EXPECT_TRUE(target.expired());
}

TEST_F(GameObjectManagerTest, ObjectMarkedBehindTheWalkStaysOnePassAndIsNeverUpdatedAgain)
{
    const std::weak_ptr<GameObject> target = add("b");
    add("c", marks("b"));

    // "b" has had its update by the time "c" marks it, so this pass leaves it in place and still
    // active.
    objects.update(0.1f);
    EXPECT_EQ(log, (Log {"b", "c"}));
    ASSERT_NE(objects.getGameObject("b"), nullptr);
    EXPECT_TRUE(objects.getGameObject("b")->isActive());

    log.clear();
    // The second pass skips the marked object and then drops it, and with it the last owner.
    objects.update(0.1f);
    EXPECT_EQ(log, (Log {"c"}));
    EXPECT_TRUE(target.expired());
}

TEST_F(GameObjectManagerTest, RemovedObjectHeldElsewhereIsLeftInactive)
{
    const std::shared_ptr<GameObject> held = add("b");
    held->markForDelete();
    objects.update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(objects.getGameObject("b"), nullptr);
    // Whoever still holds the object can tell from this flag that it has left the game.
    EXPECT_FALSE(held->isActive());
}

TEST_F(GameObjectManagerTest, SameIdReplacesAndTypeLookupFollowsIdOrder)
{
    // The manager holds the only strong reference to the first object, so replacing it destroys
    // it.
    const std::weak_ptr<GameObject> first = add("cow");
    const auto second = add("cow");
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(objects.getGameObject("cow"), second);

    for (const char* id : {"plant2", "plant1", "rock"})
        add(id);
    // Types are set after the objects were added, so the lookup has to go by the type an object
    // has now. "plant2" was added first, yet "plant1" is found first.
    objects.getGameObject("plant2")->setType(ObjectType::Plant);
    objects.getGameObject("plant1")->setType(ObjectType::Plant);

    const auto plants = objects.getGameObjectsByType(ObjectType::Plant);
    ASSERT_EQ(plants.size(), 2u);
    EXPECT_EQ(plants[0].lock()->getId(), "plant1");
    EXPECT_EQ(plants[1].lock()->getId(), "plant2");
    EXPECT_TRUE(objects.getGameObjectsByType(ObjectType::WaterTrigger).empty());

    const auto live = objects.getLiveObjectsByType(ObjectType::Plant);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0], objects.getGameObject("plant1"));
    EXPECT_EQ(live[1], objects.getGameObject("plant2"));
    EXPECT_TRUE(objects.getLiveObjectsByType(ObjectType::WaterTrigger).empty());
}

TEST_F(GameObjectManagerTest, TheLiveObjectsOfAKindOutlastTheirRemovalWhileTheCallerWalksThem)
{
    for (const char* id : {"cow1", "cow2", "plant"})
        add(id);
    objects.getGameObject("cow1")->setType(ObjectType::Cow);
    objects.getGameObject("cow2")->setType(ObjectType::Cow);

    std::vector<std::string> seen;
    // The returned list owns its objects and lives until the loop ends, so "cow2" is still valid
    // on its turn although the manager has dropped it. On that turn the lookup by id gives null,
    // and null is what the removal receives.
    for (const auto& cow : objects.getLiveObjectsByType(ObjectType::Cow)) {
        // The rule at hand removes the next cow before it comes to it.
        objects.removeGameObject(objects.getGameObject("cow2"));
        seen.push_back(cow->getId());
    }
    EXPECT_EQ(seen, (std::vector<std::string> {"cow1", "cow2"}));
    EXPECT_EQ(objects.getLiveObjectsByType(ObjectType::Cow).size(), 1u);
}

}
}
