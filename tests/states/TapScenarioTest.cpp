/*
 * Runs one press of a tool on the real level and records what it did, to show that a tap and a
 * long hold have the same single effect. pressOnce sets a plant and a cow beside the farmer,
 * presses, and samples the outcome over two frames. It then puts plant and cow back and samples
 * again after sixty more frames, so that a repeated effect would show. The test compares the whole
 * record with the one expected for the tool.
 */
#include "app/StateNames.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "states/PlayScenarioFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace loam {
namespace {

enum class Tool { Can, Axe };
/// A tap is pressed and released before one frame's update, as a touchpad
/// or a quick finger gives it; a hold stays down for a second and more.
enum class Press { Tapped, Held };

/// What one press did on the shipped level, in the frames it was seen and in
/// the second after.
struct Effect {
    // The first five fields are sampled in the two frames after the press, the four after them
    // when the following sixty frames are over.
    int chargesUsed = 0;
    bool plantWatered = false;
    bool watering = false;
    bool swinging = false;
    bool cowSentHome = false;
    int chargesUsedLater = 0;
    bool plantWateredLater = false;
    bool cowSentHomeLater = false;
    bool farmerFreed = false;

    // A field added to Effect must be added here too, or a difference in it passes unnoticed.
    bool operator==(const Effect& other) const
    {
        return chargesUsed == other.chargesUsed && plantWatered == other.plantWatered && watering == other.watering
            && swinging == other.swinging && cowSentHome == other.cowSentHome
            && chargesUsedLater == other.chargesUsedLater && plantWateredLater == other.plantWateredLater
            && cowSentHomeLater == other.cowSentHomeLater && farmerFreed == other.farmerFreed;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints both records with it when the
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Effect& e)
{
    return out << "{charges used " << e.chargesUsed << ", plant watered " << e.plantWatered << ", watering "
               << e.watering << ", swinging " << e.swinging << ", cow sent home " << e.cowSentHome
               << "; in the second after: charges used " << e.chargesUsedLater << ", plant watered "
               << e.plantWateredLater << ", cow sent home " << e.cowSentHomeLater << ", farmer free "
               << e.farmerFreed << "}";
}

class TapScenarioTest : public test::PlayScenarioFixture {
protected:
    /// A fresh game with a thirsty plant and a waiting cow beside the farmer,
    /// one press of the tool, and what came of it.
    Effect pressOnce(Tool tool, Press how)
    {
        enter(StateName::Menu);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns an Effect.
        EXPECT_EQ(enter(StateName::Play), "");
        const auto player = object("Player");
        const auto can = player->getComponent<WaterNotiCmp>();
        const auto animation = player->getComponent<SpriteAnimationCmp>();
        const auto plant = objectsOfType(ObjectType::Plant).front();
        PlantCmp& needs = *plant->getComponent<PlantCmp>();
        const auto cow = objectsOfType(ObjectType::Cow).front();
        // Read before the cow is moved, as the later checks compare its position with this one
        // exactly.
        const sf::Vector2f home = cow->getComponent<CowAICmp>()->home;
        const sf::Vector2f besideFarmer = player->getPosition() + sf::Vector2f(4.f, 4.f);
        plant->setPosition(player->getPosition() + sf::Vector2f(8.f, 0.f));
        // Well below the 100 that counts as watered, so the pour is visible.
        needs.water = 10.f;
        cow->setPosition(besideFarmer);
        const int charges = can->getCharges();

        if (tool == Tool::Can)
            press(sf::Keyboard::Space);
        else
            pressButton();
        // Released before any frame has run, so the next update meets a key that is already up.
        if (how == Press::Tapped)
            letGo(tool);
        test::runFrames(1);

        Effect effect;
        effect.chargesUsed = charges - can->getCharges();
        effect.plantWatered = needs.water == 100.f;
        const int shown = animation->getAnimation();
        // The range test relies on the watering animations being numbered without gaps from
        // WaterDown to WaterRight; the axe's below likewise.
        effect.watering = shown >= FarmerAnimation::WaterDown && shown <= FarmerAnimation::WaterRight;
        effect.swinging = shown >= FarmerAnimation::AxeDown && shown <= FarmerAnimation::AxeRight;
        // The cow takes the shoo in its next update.
        test::runFrames(1);
        effect.cowSentHome = cow->getPosition() == home;

        // A second baseline: with the water at 10 and the cow beside the farmer again, only a
        // further effect of the same press can change the later fields.
        const int chargesBefore = can->getCharges();
        needs.water = 10.f;
        cow->setPosition(besideFarmer);
        test::runFrames(60);
        effect.chargesUsedLater = chargesBefore - can->getCharges();
        // Here any rise counts, not just a full watering.
        effect.plantWateredLater = needs.water > 10.f;
        effect.cowSentHomeLater = cow->getPosition() == home;
        // Read while a held press is still down, so the farmer must come free without the release.
        effect.farmerFreed = !toolBusy;
        if (how == Press::Held)
            letGo(tool);
        // Gives the game a frame with the tool let go before the next call starts.
        test::runFrames(1);
        return effect;
    }

    static void letGo(Tool tool)
    {
        if (tool == Tool::Can)
            release(sf::Keyboard::Space);
        else
            releaseButton();
    }
};

TEST_F(TapScenarioTest, ATapOfTheCanOrTheAxeDoesOnceWhatAHeldPressDoes)
{
    struct Case {
        const char* name;
        Tool tool;
        Effect expected;
    };
    // The later fields keep their zero and false defaults, so a second charge or a second watering
    // fails the comparison.
    Effect poured;
    poured.chargesUsed = 1;
    poured.plantWatered = true;
    poured.watering = true;
    poured.farmerFreed = true;
    Effect swung;
    swung.swinging = true;
    swung.cowSentHome = true;
    swung.farmerFreed = true;
    const Case cases[] = {{"space", Tool::Can, poured}, {"left button", Tool::Axe, swung}};
    for (const Case& c : cases) {
        for (const Press how : {Press::Held, Press::Tapped}) {
            SCOPED_TRACE(testing::Message() << c.name << (how == Press::Tapped ? " tapped" : " held"));
            EXPECT_EQ(pressOnce(c.tool, how), c.expected);
        }
    }
}

}
}
