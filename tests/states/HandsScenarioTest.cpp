/*
 * Plays the shipped level with simulated hands and checks that axe, petting and refill answer
 * them. The fixture enters play through the menu, then keeps the farmer, his watering can and one
 * plant set down beside him. The tests work by spoiling a value, such as the plant's heart or the
 * can's charges, running a frame or more, and seeing whether the action that is meant to be
 * running restored it. For the two toggles, the key is already up by then, so a restored value can
 * only come from the toggle.
 */
#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "support/VirtualPad.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace loam {
namespace {

// The shipped level in play, for the ways a player's hands reach the axe,
// the petting and the refill.
class HandsScenarioTest : public test::PlayScenarioFixture {
protected:
    void SetUp() override
    {
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        player = object(kPlayerId);
        ASSERT_NE(player, nullptr);
        can = player->getComponent<WaterNotiCmp>();
        ASSERT_NE(can, nullptr);
        plant = objectsOfType(ObjectType::Plant).front();
        // Plants stand still for their first seconds, so it stays there for a short test.
        plant->setPosition(player->getPosition() + sf::Vector2f(10.f, 0.f));
    }

    // Press and release each get a frame of their own, so an update sees the key down and a later
    // one sees it up. The key is no longer held when this returns.
    static void tap(sf::Keyboard::Key key)
    {
        press(key);
        test::runFrames(1);
        release(key);
        test::runFrames(1);
    }
    /// Whether the plant was petted in the next frame: heart set low comes back to full only so.
    bool pettedInNextFrame() const
    {
        // Far enough below 100 that reaching it in a single frame takes a petting and no slow
        // recovery.
        plant->getComponent<PlantCmp>()->heart = 5.f;
        test::runFrames(1);
        return plant->getComponent<PlantCmp>()->heart == 100.f;
    }

    std::shared_ptr<GameObject> player;
    std::shared_ptr<WaterNotiCmp> can;
    std::shared_ptr<GameObject> plant;
};

TEST_F(HandsScenarioTest, TheAxeAnswersItsKeyThePadAndTheMouseAlike)
{
    const auto cow = objectsOfType(ObjectType::Cow).front();
    const sf::Vector2f home = cow->getComponent<CowAICmp>()->home;
    test::TestPads pads;
    test::VirtualPad pad;
    ASSERT_TRUE(pad.isAttached());
    // A newly attached virtual pad may take a moment to be reported, so the events are pumped up
    // to 100 times until it counts.
    for (int tries = 0; tries < 100 && pads.pads.count() == 0; ++tries)
        pads.pump();
    ASSERT_EQ(pads.pads.count(), 1u);

    struct SwingCase {
        const char* what;
        std::function<void(bool)> hold;
    };
    const std::vector<SwingCase> cases {
        {"F", [](bool down) { down ? press(sf::Keyboard::F) : release(sf::Keyboard::F); }},
        {"the pad's east button", [&](bool down) {
             // The button travels through a real device and may arrive late, so this waits until
             // the input manager agrees with `down`, both when pressing and when letting go.
             pad.setButton(PadButton::East, down);
             const InputManager& input = InputManager::getInstance();
             for (int tries = 0; tries < 100 && input.isKeyDown(ActionName::Axe, 1) != down; ++tries)
                 pads.pump();
         }},
        {"the left mouse button", [](bool down) { down ? pressButton() : releaseButton(); }},
    };
    for (const SwingCase& c : cases) {
        // The swing before sent the cow home, so it is put back within the axe's reach for each
        // case.
        cow->setPosition(player->getPosition() + sf::Vector2f(4.f, 4.f));
        c.hold(true);
        test::runFrames(2);
        EXPECT_EQ(cow->getPosition(), home) << c.what << " sent no cow home";
        EXPECT_TRUE(toolBusy) << c.what << " swung no axe";
        c.hold(false);
        // The swing must be over before the next case, or its toolBusy would pass for the next
        // one's.
        ASSERT_TRUE(runUntil([] { return !toolBusy; }, 5.f)) << c.what;
    }
}

TEST_F(HandsScenarioTest, PettingSetToToggleLastsFromOnePressToTheNextOrUntilTheFarmerWalksAway)
{
    InputManager::getInstance().setHoldToPet(false);
    tap(sf::Keyboard::E);
    for (int frame = 0; frame < 10; ++frame)
        ASSERT_TRUE(pettedInNextFrame()) << "frame " << frame << " after the press";
    tap(sf::Keyboard::E);
    EXPECT_FALSE(pettedInNextFrame()) << "the second press did not stop it";

    tap(sf::Keyboard::E);
    EXPECT_TRUE(pettedInNextFrame());
    const sf::Vector2f beside = plant->getPosition();
    // The plant is moved instead of the farmer: 200 px off for one frame is enough to end the
    // petting, and putting it back must not start it again.
    plant->setPosition(beside + sf::Vector2f(200.f, 0.f));
    test::runFrames(1);
    plant->setPosition(beside);
    EXPECT_FALSE(pettedInNextFrame()) << "walking away did not stop it";
}

TEST_F(HandsScenarioTest, RefillingSetToToggleLastsFromOnePressToTheNextOrUntilTheFarmerLeavesTheWater)
{
    InputManager::getInstance().setHoldToRefill(false);
    const auto trigger = object("Trigger");
    ASSERT_NE(trigger, nullptr);
    // The farmer's box sits 10 px right of and below his position.
    const sf::Vector2f inTrigger = trigger->getPosition() + sf::Vector2f(-4.f, 0.f);
    // With the offset of -4, the farmer's box begins 6 px right of the trigger's position (-4 +
    // 10) and so overlaps it.
    player->setPosition(inTrigger);

    tap(sf::Keyboard::Space);
    EXPECT_EQ(can->getCharges(), can->getCapacity());
    // Emptied with the key up, the can fills again only if the refill is still running.
    can->setCharges(0);
    test::runFrames(3);
    EXPECT_EQ(can->getCharges(), can->getCapacity()) << "the refill stopped with space let go";

    // The second press waters, and the can then stays as it is.
    tap(sf::Keyboard::Space);
    // One charge tells the outcomes apart: a refill would raise it to capacity, another watering
    // would lower it.
    can->setCharges(1);
    test::runFrames(3);
    EXPECT_EQ(can->getCharges(), 1) << "the second press did not stop the refill";

    tap(sf::Keyboard::Space);
    // Sixty pixels up takes him off the water. The can is lowered only after he is back, so a
    // refill that had merely paused would show.
    player->setPosition(inTrigger - sf::Vector2f(0.f, 60.f));
    test::runFrames(2);
    player->setPosition(inTrigger);
    can->setCharges(1);
    test::runFrames(3);
    EXPECT_EQ(can->getCharges(), 1) << "leaving the water did not stop the refill";
}

}
}
