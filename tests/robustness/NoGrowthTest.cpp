#include "robustness/RobustnessFixture.hpp"

#include "app/AssetManager.hpp"
#include "app/StateNames.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/PhysicsManager.hpp"
#include "platform/TimeSource.hpp"
#include "scene/RenderManager.hpp"
#include "states/EndState.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace loam {
namespace {

/// What the registries hold.
struct Counts {
    std::size_t objects = 0;
    std::size_t layers = 0;
    std::size_t layerEntries = 0;
    std::size_t colliders = 0;
    std::size_t assets = 0;

    static Counts now()
    {
        Counts counts;
        counts.objects = GameObjectManager::getInstance().getGameObjects().size();
        const RenderManager& render = RenderManager::getInstance();
        counts.layers = render.getLayers().size();
        for (const RenderManager::Layer& layer : render.getLayers())
            counts.layerEntries += render.getLayerSize(layer.name);
        counts.colliders = PhysicsManager::getInstance().getColliderCount();
        counts.assets = AssetManager::getInstance().size();
        return counts;
    }

    bool operator==(const Counts& other) const
    {
        return objects == other.objects && layers == other.layers && layerEntries == other.layerEntries
            && colliders == other.colliders && assets == other.assets;
    }
};

std::ostream& operator<<(std::ostream& out, const Counts& counts)
{
    return out << counts.objects << " objects, " << counts.layers << " layers holding " << counts.layerEntries
               << ", " << counts.colliders << " colliders, " << counts.assets << " assets";
}

void reportMemory(const std::string& what, long first, long last)
{
    std::cout << what << ": resident " << first << " kB at first, " << last << " kB at last" << std::endl;
    ::testing::Test::RecordProperty("residentFirstKB", std::to_string(first));
    ::testing::Test::RecordProperty("residentLastKB", std::to_string(last));
}

class NoGrowthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        ASSERT_TRUE(game.init());
    }
    void TearDown() override
    {
        // Closes the window while the game's cursor still exists, as quitting does.
        test::sendKey(sf::Keyboard::Escape, true);
        test::resetGame();
    }

    Game game;
};

// Counts taken at the same moment of every visit: on the start screen, in
// play, on the end screen. The first visit's start screen comes before any
// game, when the collider registry has not yet held the boxes of one; it
// keeps a game's expired boxes until the next collision pass forgets them.
TEST_F(NoGrowthTest, TwoHundredVisitsLeaveEveryRegistryAsTheyFoundIt)
{
    constexpr int kVisits = 200;
    Counts menuFirst, playFirst, endFirst;
    long residentFirst = 0;
    for (int visit = 0; visit < kVisits; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        test::runFrames(1);
        const Counts menu = Counts::now();

        GameStateManager::getInstance().setState(StateName::Play);
        ASSERT_TRUE(test::isCurrent<PlayState>());
        test::runFrames(2);
        test::runFrames(1, 1.f);
        const Counts play = Counts::now();

        test::loseTheGarden();
        ASSERT_TRUE(test::isCurrent<EndState>());
        const Counts end = Counts::now();
        test::runFrames(1, 7.5f);
        ASSERT_TRUE(test::isCurrent<MenuState>());

        if (visit == 0) {
            menuFirst = menu;
            playFirst = play;
            endFirst = end;
            EXPECT_EQ(menu.colliders, 0u);
            continue;
        }
        if (visit == 1) {
            residentFirst = test::residentKilobytes();
            Counts menuWithStaleBoxes = menuFirst;
            menuWithStaleBoxes.colliders = menu.colliders;
            ASSERT_EQ(menu, menuWithStaleBoxes);
            menuFirst = menu;
        }
        ASSERT_EQ(menu, menuFirst);
        ASSERT_EQ(play, playFirst);
        ASSERT_EQ(end, endFirst);
    }
    EXPECT_GT(playFirst.objects, menuFirst.objects);
    EXPECT_GT(playFirst.colliders, 0u);
    reportMemory("200 visits", residentFirst, test::residentKilobytes());
}

/// Farms by teleport: stands on each plant in turn with the pet key held,
/// pressing space there, refills at the water trigger whenever the can is
/// dry, and steps onto each cow with a swing of the axe. Runs the frames.
class ScriptedFarmer {
public:
    /// Draws one frame in `drawEvery`: drawing the full-screen frame under
    /// Xvfb costs as much as a hundred updates.
    ScriptedFarmer(float frame, int drawEvery)
        : frame(frame)
        , drawEvery(drawEvery)
    {
    }

    /// One round over the whole garden.
    void tendTheGarden()
    {
        const auto player = GameObjectManager::getInstance().getGameObject("Player");
        const auto can = player ? player->getComponent<WaterNotiCmp>() : nullptr;
        if (!can)
            return;
        for (const auto& plant : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant)) {
            fillWhenDry(*player, *can);
            test::sendKey(sf::Keyboard::E, true);
            press(*player, *plant, sf::Keyboard::Space);
            test::sendKey(sf::Keyboard::E, false);
        }
        shooTheCows(*player);
    }

    int getFramesRun() const { return framesRun; }

private:
    // A cow standing in the water is the trigger's one contact, and the
    // farmer's is not seen; so is it sent home and the farmer tries again.
    void fillWhenDry(GameObject& player, const WaterNotiCmp& can)
    {
        for (int attempt = 0; attempt < 10 && can.getCharges() == 0; ++attempt) {
            if (attempt > 0)
                shooTheCows(player);
            for (const auto& trigger : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::WaterTrigger))
                press(player, *trigger, sf::Keyboard::Space);
        }
    }

    // Petting holds the axe back, so this runs with the pet key let go.
    void shooTheCows(GameObject& player)
    {
        for (const auto& cow : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Cow)) {
            player.setPosition(cow->getPosition());
            test::sendButton(sf::Mouse::Left, true);
            run();
            test::sendButton(sf::Mouse::Left, false);
            run();
        }
    }

    void press(GameObject& player, const GameObject& target, sf::Keyboard::Key key)
    {
        player.setPosition(target.getPosition());
        test::sendKey(key, true);
        run();
        test::sendKey(key, false);
        run();
    }

    /// A frame as the loop runs it, or without its draw.
    void run()
    {
        if (++framesRun % drawEvery == 0) {
            test::runFrames(1, frame);
            return;
        }
        TimeSource::advance(sf::seconds(frame));
        Game::updateState(frame);
    }

    float frame;
    int drawEvery;
    int framesRun = 0;
};

TEST_F(NoGrowthTest, ATwoHourGameOfCarefulFarmingKeepsEveryCount)
{
    GameStateManager::getInstance().setState(StateName::Play);
    ASSERT_TRUE(test::isCurrent<PlayState>());
    const std::size_t plants = GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant).size();
    ASSERT_GE(plants, 12u);

    constexpr float kFrame = 1.f / 60.f;
    constexpr int kFramesPerMinute = 60 * 60;
    constexpr int kMinutes = 120;
    ScriptedFarmer farmer(kFrame, 600);
    int nextMinute = kFramesPerMinute;
    Counts first;
    long residentFirst = 0;
    while (farmer.getFramesRun() < kMinutes * kFramesPerMinute) {
        farmer.tendTheGarden();
        const int minutes = farmer.getFramesRun() / kFramesPerMinute;
        ASSERT_TRUE(test::isCurrent<PlayState>()) << "the garden was lost after " << minutes << " simulated minutes";
        if (farmer.getFramesRun() < nextMinute)
            continue;
        nextMinute += kFramesPerMinute;
        const Counts counts = Counts::now();
        if (residentFirst == 0) {
            first = counts;
            residentFirst = test::residentKilobytes();
        }
        ASSERT_EQ(counts, first) << "after " << minutes << " simulated minutes";
        ASSERT_EQ(GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant).size(), plants);
    }
    reportMemory("two hours of farming", residentFirst, test::residentKilobytes());
}

}
}
