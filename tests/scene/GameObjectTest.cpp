/*
 * Checks the two ways a game object uses its components: initialising them in the order they were
 * added until one fails, and finding one by type. The step component logs each init call and
 * returns a result chosen in advance, which shows how far an init got. Its subclass adds no
 * behaviour, just a type of its own, so a lookup by base class can be told from one by exact
 * class.
 */
#include "scene/GameObject.hpp"
#include "scene/IRenderComponent.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

class StepCmp : public IComponent {
public:
    StepCmp(GameObject& owner, std::string name, bool succeeds, std::vector<std::string>& log)
        : IComponent(owner)
        , name(std::move(name))
        , succeeds(succeeds)
        , log(log)
    {
    }
    bool init() override
    {
        // Logged before the result is given, so a failing step appears in the log too.
        log.push_back(name);
        return succeeds;
    }
    void update(float) override {}

private:
    std::string name;
    bool succeeds;
    // Each test declares its log ahead of the object, so the log is destroyed after the components
    // that refer to it.
    std::vector<std::string>& log;
};

// Takes over the constructors, so it is made just like its base.
class SpecialStepCmp : public StepCmp {
    using StepCmp::StepCmp;
};

TEST(GameObjectTest, InitStopsAtTheFirstFailingComponentAndSaysWhichObject)
{
    std::vector<std::string> log;
    GameObject object("Cow7");
    object.addComponent(std::make_shared<StepCmp>(object, "first", true, log));
    object.addComponent(std::make_shared<StepCmp>(object, "second", false, log));
    object.addComponent(std::make_shared<StepCmp>(object, "third", true, log));

    // Must be in place before init() runs, or the message would go to the real stream.
    test::CaptureStream err(sf::err());
    EXPECT_FALSE(object.init());
    // "third" would succeed, but after the failure it is not tried.
    EXPECT_EQ(log, (std::vector<std::string> {"first", "second"}));
    EXPECT_EQ(err.text(), "Could not initialize component of object Cow7\n");
}

TEST(GameObjectTest, InitWithoutComponentsSucceedsQuietly)
{
    GameObject object("empty");
    test::CaptureStream err(sf::err());
    // With no component there is none to fail, so the result is true.
    EXPECT_TRUE(object.init());
    EXPECT_EQ(err.text(), "");
}

TEST(GameObjectTest, GetComponentReturnsTheFirstMatchIncludingSubclasses)
{
    std::vector<std::string> log;
    GameObject object("thing");
    auto plain = std::make_shared<StepCmp>(object, "plain", true, log);
    auto special = std::make_shared<SpecialStepCmp>(object, "special", true, log);
    object.addComponent(plain);
    object.addComponent(special);
    // Both components are a StepCmp; the one added first is returned.
    EXPECT_EQ(object.getComponent<StepCmp>(), plain);
    EXPECT_EQ(object.getComponent<SpecialStepCmp>(), special);
    // A type that no component has gives null.
    EXPECT_EQ(object.getComponent<IRenderComponent>(), nullptr);

    GameObject other("other");
    auto onlySpecial = std::make_shared<SpecialStepCmp>(other, "special", true, log);
    other.addComponent(onlySpecial);
    // A subclass alone is enough to answer a lookup by its base.
    EXPECT_EQ(other.getComponent<StepCmp>(), onlySpecial);
}

TEST(GameObjectTest, GetComponentSeesComponentsAddedAfterEarlierLookups)
{
    std::vector<std::string> log;
    GameObject object("thing");
    // This miss must not stick: the same lookup has to succeed once a component is added.
    EXPECT_EQ(object.getComponent<StepCmp>(), nullptr);

    auto special = std::make_shared<SpecialStepCmp>(object, "special", true, log);
    object.addComponent(special);
    EXPECT_EQ(object.getComponent<StepCmp>(), special);
    // Asking again must give the same answer as the first time.
    EXPECT_EQ(object.getComponent<StepCmp>(), special);

    // A later match does not displace the first one.
    object.addComponent(std::make_shared<StepCmp>(object, "plain", true, log));
    EXPECT_EQ(object.getComponent<StepCmp>(), special);
    EXPECT_EQ(object.getComponent<SpecialStepCmp>(), special);
}

}
}
