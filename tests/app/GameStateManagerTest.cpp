/*
 * Checks the order in which GameStateManager enters, updates, draws and leaves states, using
 * states that write each call into a log. The tests compare the whole log, so an extra call fails
 * as surely as a missing one. Some call setState() directly, others go through Game::step() to see
 * a change made in the middle of a frame. Manager and registries are shared by the whole program,
 * hence the reset before and after each test.
 */
#include "app/ActionNames.hpp"
#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loam {
namespace {

using Log = std::vector<std::string>;

// Logs each call under its name and runs an optional hook inside update() or exit(). The extra
// entry at the end of update() shows whether something happened during the call or after it.
class RecordingState : public GameState {
public:
    RecordingState(std::string name, Log& log)
        : name(std::move(name))
        , log(log)
    {
    }

    void init() override { log.push_back(name + ".init"); }
    void exit() override
    {
        // Logged before the hook runs, so whatever the hook logs comes after it.
        log.push_back(name + ".exit");
        if (onExit)
            onExit();
    }
    void update(float) override
    {
        log.push_back(name + ".update");
        if (onUpdate)
            onUpdate();
        log.push_back(name + ".update returns");
    }
    void draw() override { log.push_back(name + ".draw"); }

    // Empty unless a test sets it; calling an empty std::function would throw, hence the checks
    // above.
    std::function<void()> onUpdate;
    std::function<void()> onExit;

private:
    std::string name;
    // A reference, so the log must outlive the state.
    Log& log;
};

class GameStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        menu = std::make_shared<RecordingState>("menu", log);
        play = std::make_shared<RecordingState>("play", log);
        // Registering only stores the states: neither is entered, and the log stays empty.
        states.registerState(StateName::Menu, menu);
        states.registerState(StateName::Play, play);
    }
    void TearDown() override { test::resetGame(); }

    GameStateManager& states = GameStateManager::getInstance();
    Log log;
    std::shared_ptr<RecordingState> menu;
    std::shared_ptr<RecordingState> play;
};

TEST_F(GameStateManagerTest, SwitchesAtOnceAndNeverReentersTheCurrentState)
{
    states.setState(StateName::Menu);
    // The second call finds menu already current and must neither leave nor enter it.
    states.setState(StateName::Menu);
    EXPECT_EQ(log, (Log {"menu.init"}));

    states.setState(StateName::Play);
    EXPECT_EQ(log, (Log {"menu.init", "menu.exit", "play.init"}));
    EXPECT_EQ(states.getCurrentState(), play);

    // A replaced entry leaves the running state current; setting the name
    // again then enters the new object.
    auto replacement = std::make_shared<RecordingState>("play2", log);
    states.registerState(StateName::Play, replacement);
    EXPECT_EQ(states.getCurrentState(), play);
    log.clear();
    // The same name now leads to another object. The manager has to compare objects, not names, or
    // this call would do nothing.
    states.setState(StateName::Play);
    EXPECT_EQ(log, (Log {"play.exit", "play2.init"}));
}

TEST_F(GameStateManagerTest, UnknownNameIsReportedOnStandardErrorAndChangesNothing)
{
    states.setState(StateName::Menu);
    log.clear();
    test::CaptureStream err(std::cerr);
    test::CaptureStream out(std::cout);
    // SetUp registers no state under this name.
    states.setState(StateName::End);
    EXPECT_EQ(err.text(), "Error: State 'EndState' not found.\n");
    EXPECT_EQ(out.text(), "");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(states.getCurrentState(), menu);
}

TEST_F(GameStateManagerTest, AStateEnteredInsideUpdateIsDrawnOnlyAfterAnUpdateOfItsOwn)
{
    // A switch and a restart take effect inside update(), before "menu.update returns", and that
    // frame draws nothing. Setting the state that is already current is no change, so its first
    // frame draws as usual.
    const struct {
        const char* name;
        std::function<void()> change;
        Log firstFrame;
        Log secondFrame;
    } cases[] = {
        {"a switch", [&] { states.setState(StateName::Play); },
            {"menu.update", "menu.exit", "play.init", "menu.update returns"}, {"play.update", "play.update returns", "play.draw"}},
        {"a restart", [&] { states.restartState(StateName::Menu); },
            {"menu.update", "menu.exit", "menu.init", "menu.update returns"}, {"menu.update", "menu.update returns", "menu.draw"}},
        {"setting the current state", [&] { states.setState(StateName::Menu); },
            {"menu.update", "menu.update returns", "menu.draw"}, {"menu.update", "menu.update returns", "menu.draw"}},
    };
    for (const auto& c : cases) {
        // The round before may have left play as the current state; each case has to start afresh
        // from menu.
        test::resetGame();
        states.registerState(StateName::Menu, menu);
        states.registerState(StateName::Play, play);
        states.setState(StateName::Menu);
        bool changed = false;
        menu->onUpdate = [&] {
            // std::exchange() lets the change happen in the first frame only; otherwise the
            // restart case would restart in the second frame too and never be drawn.
            if (!std::exchange(changed, true))
                c.change();
        };
        log.clear();
        Game::step(1.f / 60.f);
        EXPECT_EQ(log, c.firstFrame) << c.name;
        log.clear();
        Game::step(1.f / 60.f);
        EXPECT_EQ(log, c.secondFrame) << c.name;
    }
}

TEST_F(GameStateManagerTest, ShutdownExitsTheStateKeepsItCurrentAndEmptiesEveryRegistry)
{
    test::GameDir dir;
    const std::string picture = dir.addImage("pic.png", 4, 4, sf::Color::Red);
    AssetManager::getInstance().loadTexture("pic", picture);
    ASSERT_TRUE(AssetManager::getInstance().getTexture("pic"));
    // Each registry gets an entry first, so that finding it empty after the shutdown proves
    // something.
    GameObjectManager::getInstance().addGameObject(std::make_shared<GameObject>("thing"));
    RenderManager::getInstance().addLayer("hud", 1, false);
    Game::bindActions();
    sf::Event press;
    press.type = sf::Event::KeyPressed;
    press.key = {sf::Keyboard::W, false, false, false, false};
    InputManager::getInstance().handleEvent(press);
    ASSERT_TRUE(InputManager::getInstance().isKeyDown(ActionName::Up, 1));

    states.setState(StateName::Menu);
    bool objectsAliveDuringExit = false;
    // Looks the object up from within exit(): a state must still find its objects while it is
    // being left, so the registries may be emptied only afterwards.
    menu->onExit = [&] { objectsAliveDuringExit = GameObjectManager::getInstance().getGameObject("thing") != nullptr; };
    log.clear();
    states.shutdown();

    EXPECT_EQ(log, (Log {"menu.exit"}));
    EXPECT_TRUE(objectsAliveDuringExit);
    EXPECT_EQ(states.getCurrentState(), menu);
    EXPECT_TRUE(states.isCloseRequested());
    EXPECT_EQ(AssetManager::getInstance().size(), 0u);
    EXPECT_TRUE(GameObjectManager::getInstance().getGameObjects().empty());
    EXPECT_TRUE(RenderManager::getInstance().getLayers().empty());
    // No release was ever sent for W, so the answer is false only because the shutdown cleared the
    // input.
    EXPECT_FALSE(InputManager::getInstance().isKeyDown(ActionName::Up, 1));

    test::CaptureStream err(std::cerr);
    // The states' own registry is emptied too: a name that worked before is now unknown, and menu
    // is neither left again nor entered.
    states.setState(StateName::Menu);
    EXPECT_EQ(err.text(), "Error: State 'MenuState' not found.\n");
    EXPECT_EQ(log, (Log {"menu.exit"}));
}

TEST_F(GameStateManagerTest, ShutdownWithoutACurrentStateStillRequestsTheClose)
{
    // Both states are registered but none was entered, so there is nothing to exit and the log
    // stays empty.
    states.shutdown();
    EXPECT_TRUE(states.isCloseRequested());
    EXPECT_EQ(states.getCurrentState(), nullptr);
    EXPECT_TRUE(log.empty());
}

}
}
