/*
 * Tests how key and mouse events become answers to whether an action is held. Events enter
 * InputManager through handleEvent, bindings tie action names to codes, and isKeyDown or
 * isMouseDown brings the two together when asked. A press counts until its frame's update has run,
 * even if the release comes first, so a test that expects false after a release calls endFrame
 * before it. InputManager is a singleton, so the fixture and the table-driven tests reset the game
 * and bind the actions again to start clean.
 */
#include "game/Game.hpp"
#include "app/GameState.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace loam {
namespace {

// The modifier flags are all false, so the tests built on this send plain keys only.
sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event;
    event.type = type;
    event.key = {code, false, false, false, false};
    return event;
}

sf::Event buttonEvent(sf::Event::EventType type, sf::Mouse::Button button)
{
    sf::Event event;
    event.type = type;
    event.mouseButton = {button, 0, 0};
    return event;
}

// The press helpers and release feed whole events through handleEvent, as a real key would,
// instead of setting held flags with setKeyDown.
void press(sf::Keyboard::Key key) { InputManager::getInstance().handleEvent(keyEvent(sf::Event::KeyPressed, key)); }
void release(sf::Keyboard::Key key) { InputManager::getInstance().handleEvent(keyEvent(sf::Event::KeyReleased, key)); }
void press(sf::Mouse::Button button)
{
    InputManager::getInstance().handleEvent(buttonEvent(sf::Event::MouseButtonPressed, button));
}

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        Game::bindActions();
    }
    void TearDown() override { test::resetGame(); }

    /// The frame loop's update, after which only what is still held counts.
    static void endFrame() { Game::updateState(1.f / 60.f); }

    InputManager& input = InputManager::getInstance();
};

// One question to InputManager. held names what is pressed beforehand; keyboard picks isKeyDown or
// isMouseDown and says nothing about the device pressed. player matters to isKeyDown only, as
// isMouseDown takes no player.
struct QueryCase {
    const char* held;
    bool keyboard;
    const char* action;
    int player;
    bool expected;
};

TEST_F(InputManagerTest, AnswersFromBindingsHeldFlagsAndPlayer)
{
    // Keyboard code 0 is A and mouse code 0 is the left button: the query,
    // not the binding, decides which table is asked.
    const std::vector<QueryCase> cases {
        {"W", true, "up", 1, true},
        {"W", true, "up", 0, false},
        {"W", true, "up", -1, false},
        {"W", true, "down", 1, false},
        {"A", true, "left", 1, true},
        {"A", false, "left", 1, false},
        {"A", true, "leftclick", 1, true},
        {"A", false, "leftclick", 1, false},
        {"mouse", false, "leftclick", 1, true},
        {"mouse", true, "leftclick", 1, false},
        {"mouse", true, "left", 1, false},
        {"W", true, "jump", 1, false},
        {"none", true, "up", 1, false},
        {"none", false, "leftclick", 1, false},
    };
    for (const QueryCase& query : cases) {
        // Without a reset per row, the key pressed for one row would still be held in the next.
        test::resetGame();
        Game::bindActions();
        const std::string held = query.held;
        if (held == "W")
            press(sf::Keyboard::W);
        else if (held == "A")
            press(sf::Keyboard::A);
        else if (held == "mouse")
            press(sf::Mouse::Left);
        const bool answer = query.keyboard ? input.isKeyDown(query.action, query.player)
                                           : input.isMouseDown(query.action);
        EXPECT_EQ(answer, query.expected) << query.held << " held, " << (query.keyboard ? "isKeyDown(" : "isMouseDown(")
                                          << query.action << ", " << query.player << ")";
    }
}

TEST_F(InputManagerTest, BindingKeyAloneDoesNotMatchAnotherPlayer)
{
    // "up1" of player 1 is stored as "up11", the same text as "up" of player 11.
    input.bind("up1", sf::Keyboard::Up);
    press(sf::Keyboard::Up);
    // A lookup that compared only the joined text would answer true here, so the player has to be
    // compared as well.
    EXPECT_FALSE(input.isKeyDown("up", 11));
    EXPECT_TRUE(input.isKeyDown("up1", 1));
}

TEST_F(InputManagerTest, RebindingReplacesTheCode)
{
    input.bind("up", sf::Keyboard::Up);
    // W is tried before the arrow key goes down; afterwards "up" would be true whatever W did.
    press(sf::Keyboard::W);
    EXPECT_FALSE(input.isKeyDown("up", 1));
    press(sf::Keyboard::Up);
    EXPECT_TRUE(input.isKeyDown("up", 1));
}

TEST_F(InputManagerTest, ArrowKeysWalkAsWellAsWASD)
{
    struct Case {
        sf::Keyboard::Key key;
        const char* action;
    };
    const std::vector<Case> cases {
        {sf::Keyboard::Up, "up"},
        {sf::Keyboard::Down, "down"},
        {sf::Keyboard::Left, "left"},
        {sf::Keyboard::Right, "right"},
        {sf::Keyboard::W, "up"},
        {sf::Keyboard::S, "down"},
        {sf::Keyboard::A, "left"},
        {sf::Keyboard::D, "right"},
    };
    for (const Case& c : cases) {
        test::resetGame();
        Game::bindActions();
        press(c.key);
        // Asks about all four directions for each key, so a key that also triggered a second one
        // would fail.
        for (const char* action : {"up", "down", "left", "right"})
            EXPECT_EQ(input.isKeyDown(action, 1), std::string(action) == c.action) << c.action << " key, " << action;
        EXPECT_FALSE(input.isKeyDown(c.action, 0)) << c.action;
        EXPECT_FALSE(input.isMouseDown(c.action)) << c.action;
        // Ends the frame of the press first. A release in the same frame would leave the press
        // counting, and the check after it would see true.
        endFrame();
        release(c.key);
        EXPECT_FALSE(input.isKeyDown(c.action, 1)) << c.action;
    }
}

TEST_F(InputManagerTest, AnAlternativeKeyIsReplacedByRebindingAndGoesWithTheBindings)
{
    input.bindAlternative("up", sf::Keyboard::I);
    press(sf::Keyboard::Up);
    EXPECT_FALSE(input.isKeyDown("up", 1));
    press(sf::Keyboard::I);
    EXPECT_TRUE(input.isKeyDown("up", 1));
    EXPECT_TRUE(input.isBoundTo("up", sf::Keyboard::I));
    EXPECT_TRUE(input.isBoundTo("up", sf::Keyboard::W));
    EXPECT_FALSE(input.isBoundTo("up", sf::Keyboard::Up));

    // Rebinding the main key leaves the alternative as it is.
    input.bind("up", sf::Keyboard::K);
    EXPECT_TRUE(input.isKeyDown("up", 1));
    endFrame();
    release(sf::Keyboard::I);
    EXPECT_FALSE(input.isKeyDown("up", 1));

    press(sf::Keyboard::I);
    input.clearBindings();
    EXPECT_FALSE(input.isKeyDown("up", 1));
}

/// Writes down what each update sees of space and of the left button.
class ProbeState : public GameState {
public:
    void init() override {}
    void exit() override {}
    void update(float) override
    {
        space.push_back(InputManager::getInstance().isKeyDown("space", 1));
        button.push_back(InputManager::getInstance().isMouseDown("leftclick"));
    }
    void draw() override {}

    std::vector<bool> space;
    std::vector<bool> button;
};

TEST_F(InputManagerTest, APressCountsForTheUpdateOfItsFrameOnceWhateverFollowsIt)
{
    // The events of each frame before its update: p presses and r releases
    // the key or button, f loses the focus, s spends the press as the paused
    // game spends the click that resumes it.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        std::vector<bool> seen;
    };
    // seen holds one answer per frame. For {"p", "r", ""} the first update sees the press, the
    // second comes after the release and sees nothing, so true, false, false. "pr" and "pf" still
    // give true once, since neither a release nor a focus loss takes back a press that no update
    // has seen. "ps" gives false, because setting the flag to false does take it back. After "fp"
    // the key is down and stays down, so both updates see it.
    const std::vector<Case> cases {
        {"a tap within one frame", {"pr", ""}, {true, false}},
        {"a press released in the next frame", {"p", "r", ""}, {true, false, false}},
        {"a press held for frames", {"p", "", "", "r", ""}, {true, true, true, false, false}},
        {"two taps within one frame", {"prpr", ""}, {true, false}},
        {"a tap in every other frame", {"pr", "", "pr", ""}, {true, false, true, false}},
        {"the focus lost while held", {"p", "f", ""}, {true, false, false}},
        {"a press and a focus loss in one frame", {"pf", ""}, {true, false}},
        {"a tap and a focus loss in one frame", {"prf", ""}, {true, false}},
        {"the focus lost, then a press", {"fp", ""}, {true, true}},
        {"a press spent before the update", {"ps", ""}, {false, false}},
        {"a release alone", {"r"}, {false}},
    };
    for (const bool keyboard : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (keyboard ? ", space" : ", left button"));
            test::resetGame();
            Game::bindActions();
            // The test keeps its own pointer to the probe, to read the lists after the frames have
            // run.
            const auto probe = std::make_shared<ProbeState>();
            GameStateManager::getInstance().registerState("Probe", probe);
            GameStateManager::getInstance().setState("Probe");
            for (const std::string& frame : c.frames) {
                for (const char step : frame) {
                    if (step == 'f') {
                        sf::Event lostFocus;
                        lostFocus.type = sf::Event::LostFocus;
                        input.handleEvent(lostFocus);
                    } else if (step == 's') {
                        if (keyboard)
                            input.setKeyDown(sf::Keyboard::Space, false);
                        else
                            input.setMouseDown(sf::Mouse::Left, false);
                    } else if (keyboard) {
                        input.handleEvent(keyEvent(step == 'p' ? sf::Event::KeyPressed : sf::Event::KeyReleased,
                            sf::Keyboard::Space));
                    } else {
                        input.handleEvent(buttonEvent(
                            step == 'p' ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased,
                            sf::Mouse::Left));
                    }
                }
                // Runs even for an empty string: a frame without events is what shows whether a
                // press lingers.
                endFrame();
            }
            EXPECT_EQ(keyboard ? probe->space : probe->button, c.seen);
            // The comparison includes the length, so it also proves that the probe was updated
            // exactly once per frame.
            EXPECT_EQ(keyboard ? probe->button : probe->space, std::vector<bool>(c.frames.size(), false))
                << "the other device";
        }
    }
}

TEST_F(InputManagerTest, ClearedBindingsAnswerFalseButKeepTheHeldState)
{
    press(sf::Keyboard::W);
    press(sf::Mouse::Left);
    input.clearBindings();
    EXPECT_FALSE(input.isKeyDown("up", 1));
    EXPECT_FALSE(input.isMouseDown("leftclick"));

    // Held keys are kept by code, apart from the bindings, so binding again brings the answers
    // back without a new press.
    Game::bindActions();
    EXPECT_TRUE(input.isKeyDown("up", 1));
    EXPECT_TRUE(input.isMouseDown("leftclick"));
}

TEST_F(InputManagerTest, APressIsNewOnlyWhileItsKeyWasUp)
{
    // The order matters: handleEvent first, then isNewPress on the same event, which tells whether
    // the key was up before that event arrived.
    const auto newPress = [&](sf::Keyboard::Key key, const std::string& action) {
        const sf::Event event = keyEvent(sf::Event::KeyPressed, key);
        input.handleEvent(event);
        return input.isNewPress(event, action);
    };
    EXPECT_TRUE(newPress(sf::Keyboard::P, "pause"));
    EXPECT_FALSE(newPress(sf::Keyboard::P, "pause")) << "a held key repeats its press";
    EXPECT_FALSE(newPress(sf::Keyboard::M, "pause")) << "another action's key";
    // Asking about "pause" just above did not make this M press new again; the key has been down
    // since then.
    EXPECT_FALSE(newPress(sf::Keyboard::M, "mute")) << "M was pressed just before";
    release(sf::Keyboard::P);
    EXPECT_TRUE(newPress(sf::Keyboard::P, "pause"));

    sf::Event lostFocus;
    lostFocus.type = sf::Event::LostFocus;
    // Losing the focus counts every key as up, so the next M is new although no release for it was
    // seen.
    input.handleEvent(lostFocus);
    EXPECT_TRUE(newPress(sf::Keyboard::M, "mute")) << "its release went to another window";
    const sf::Event released = keyEvent(sf::Event::KeyReleased, sf::Keyboard::M);
    input.handleEvent(released);
    // A release is not a press, even for a key bound to the action.
    EXPECT_FALSE(input.isNewPress(released, "mute"));
}

TEST_F(InputManagerTest, LosingFocusReleasesEveryKeyAndButton)
{
    press(sf::Keyboard::W);
    press(sf::Keyboard::Space);
    press(sf::Mouse::Left);
    // Lets the presses pass through an update first. In their own frame they would still count
    // after the focus loss, and the checks below would see true.
    endFrame();
    sf::Event lostFocus;
    lostFocus.type = sf::Event::LostFocus;
    input.handleEvent(lostFocus);

    EXPECT_FALSE(input.isKeyDown("up", 1));
    EXPECT_FALSE(input.isKeyDown("space", 1));
    EXPECT_FALSE(input.isMouseDown("leftclick"));

    // Losing the focus does not block later input: the next press counts as usual.
    press(sf::Keyboard::W);
    EXPECT_TRUE(input.isKeyDown("up", 1));
}

}
}
