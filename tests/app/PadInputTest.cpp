/*
 * Tests that a game pad drives the same actions as the keyboard. A test changes a button or axis
 * on a virtual pad, pumps until the change has come through SDL to InputManager, and then asks
 * isKeyDown just as for a key. The label tests rely on prompts naming the device used last. Input
 * and audio state outlives a single test, so the fixture resets both around each one.
 */
#include "app/ActionNames.hpp"
#include "app/AudioManager.hpp"
#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "support/TestSupport.hpp"
#include "support/VirtualPad.hpp"

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace loam {
namespace {

const std::vector<std::string> kActions {ActionName::Up, ActionName::Down, ActionName::Left, ActionName::Right,
    ActionName::Pet, ActionName::Space, ActionName::Axe, ActionName::Pause, ActionName::Mute};

class PadInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::resetGame();
        Game::bindActions();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on without
        // SDL's pads.
        ASSERT_TRUE(pads.isOpen());
        pads.pump();
        // Prompts name keys until a pad is used, whatever an earlier test used last.
        sf::Event key {};
        key.key.code = sf::Keyboard::F12;
        for (const auto type : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
            key.type = type;
            InputManager::getInstance().handleEvent(key);
        }
        // The F12 press was sent only to make the keyboard the last device used; it must not count
        // as input in the test itself.
        InputManager::getInstance().forgetPresses();
    }
    void TearDown() override
    {
        // The pad's Back button really mutes, and the table below leaves the sound muted, so it is
        // switched on again here.
        AudioManager::getInstance().setMuted(false);
        test::resetGame();
    }

    /// The actions down now, in kActions' order.
    static std::vector<std::string> actionsDown()
    {
        std::vector<std::string> down;
        for (const std::string& action : kActions) {
            if (InputManager::getInstance().isKeyDown(action, 1))
                down.push_back(action);
        }
        return down;
    }

    /// Pumps until the pad's change has come through; SDL may take an update or two.
    void pumpUntil(const std::function<bool()>& done)
    {
        for (int tries = 0; tries < 1000 && !done(); ++tries)
            pads.pump();
    }

    test::TestPads pads;
};

// One input and the actions it should hold down. A button row ignores axis and value; an axis row
// ignores button.
struct PadCase {
    const char* what;
    bool isAxis;
    PadButton button;
    PadAxis axis;
    int value;
    std::vector<std::string> expected;
};

TEST_F(PadInputTest, EachButtonAndStickDirectionAnswersForItsAction)
{
    test::VirtualPad pad;
    ASSERT_TRUE(pad.isAttached());
    pumpUntil([this] { return pads.pads.count() == 1; });
    ASSERT_EQ(pads.pads.count(), 1u);

    // Negative values mean left and up. The dead zone ends somewhere between 7000, which does
    // nothing, and 9000, which already counts. -32768 is the end of the 16-bit range and has no
    // positive counterpart there, so code that negated it in 16 bits would overflow.
    const std::vector<PadCase> cases {
        {"south", false, PadButton::South, PadAxis::LeftX, 0, {ActionName::Space}},
        {"west", false, PadButton::West, PadAxis::LeftX, 0, {ActionName::Pet}},
        {"east", false, PadButton::East, PadAxis::LeftX, 0, {ActionName::Axe}},
        {"start", false, PadButton::Start, PadAxis::LeftX, 0, {ActionName::Pause}},
        {"back", false, PadButton::Back, PadAxis::LeftX, 0, {ActionName::Mute}},
        {"north", false, PadButton::North, PadAxis::LeftX, 0, {}},
        {"D-pad up", false, PadButton::DpadUp, PadAxis::LeftX, 0, {ActionName::Up}},
        {"D-pad down", false, PadButton::DpadDown, PadAxis::LeftX, 0, {ActionName::Down}},
        {"D-pad left", false, PadButton::DpadLeft, PadAxis::LeftX, 0, {ActionName::Left}},
        {"D-pad right", false, PadButton::DpadRight, PadAxis::LeftX, 0, {ActionName::Right}},
        {"stick full left", true, PadButton::South, PadAxis::LeftX, -32768, {ActionName::Left}},
        {"stick right", true, PadButton::South, PadAxis::LeftX, 20000, {ActionName::Right}},
        {"stick up", true, PadButton::South, PadAxis::LeftY, -20000, {ActionName::Up}},
        {"stick just past the dead zone", true, PadButton::South, PadAxis::LeftY, 9000, {ActionName::Down}},
        {"stick inside the dead zone", true, PadButton::South, PadAxis::LeftY, 7000, {}},
        {"stick inside the dead zone leftwards", true, PadButton::South, PadAxis::LeftX, -7000, {}},
    };
    for (const PadCase& c : cases) {
        const bool mutedBefore = AudioManager::getInstance().isMuted();
        if (c.isAxis)
            pad.setAxis(c.axis, c.value);
        else
            pad.setButton(c.button, true);
        // For rows that expect no action this uses up all its tries, which gives a wrong answer
        // time to show.
        pumpUntil([&] { return !actionsDown().empty(); });
        EXPECT_EQ(actionsDown(), c.expected) << c.what;
        // The pad's mute button works as M does, once per press.
        EXPECT_EQ(AudioManager::getInstance().isMuted() != mutedBefore, c.what == std::string("back")) << c.what;
        // Ends the frame of the press, so that from here on only what is still held counts and the
        // release can be seen.
        Game::updateState(1.f / 60.f);

        if (c.isAxis)
            pad.setAxis(c.axis, 0);
        else
            pad.setButton(c.button, false);
        pumpUntil([] { return actionsDown().empty(); });
        Game::updateState(1.f / 60.f);
        EXPECT_EQ(actionsDown(), std::vector<std::string> {}) << c.what << " released";
    }
}

TEST_F(PadInputTest, PromptsNameThePadOnceItIsUsedAndTheKeysOnceAKeyIs)
{
    InputManager& input = InputManager::getInstance();
    EXPECT_EQ(input.label(ActionName::Pause), "P");
    EXPECT_EQ(input.label(ActionName::Space), "Space");

    test::VirtualPad pad;
    pumpUntil([this] { return pads.pads.count() == 1; });
    // Plugged in is not used yet.
    EXPECT_EQ(input.label(ActionName::Pause), "P");
    // The D-pad is none of the buttons named below, so using one control has to change the prompts
    // for every action.
    pad.setButton(PadButton::DpadLeft, true);
    pumpUntil([&] { return input.isPadInUse(); });
    EXPECT_EQ(input.label(ActionName::Pause), "Start");
    EXPECT_EQ(input.label(ActionName::Space), "A");
    EXPECT_EQ(input.label(ActionName::Pet), "X");
    EXPECT_EQ(input.label(ActionName::Axe), "B");

    sf::Event key {};
    key.type = sf::Event::KeyPressed;
    key.key.code = sf::Keyboard::S;
    input.handleEvent(key);
    EXPECT_EQ(input.label(ActionName::Pause), "P");
    EXPECT_EQ(input.label(ActionName::Axe), "F");
}

TEST_F(PadInputTest, APadWithoutAMappingIsNamedOnceWithItsGuidAndIgnored)
{
    std::string told;
    std::string guid;
    {
        // Declared before the pads, so it is destroyed after them and still catches what their
        // removal may write to std::cerr.
        test::CaptureStream errors(std::cerr);
        test::VirtualPad unmapped(false);
        ASSERT_TRUE(unmapped.isAttached());
        guid = unmapped.guid();
        for (int tries = 0; tries < 100 && errors.text().empty(); ++tries)
            pads.pump();
        unmapped.setButton(PadButton::South, true);
        // The button press gets two pumps to arrive; without a mapping it must not reach an
        // action.
        pads.pump();
        pads.pump();
        EXPECT_TRUE(actionsDown().empty());
        unmapped.detach();
        test::VirtualPad again(false);
        // Runs all 100 tries, so a second message for the new pad would have time to appear and
        // fail the line count below.
        for (int tries = 0; tries < 100; ++tries)
            pads.pump();
        // The text is copied out because the capture ends with this block.
        told = errors.text();
    }
    EXPECT_EQ(pads.pads.count(), 0u);
    // The GUID as told is the one a mapping line for the pad takes.
    EXPECT_NE(told.find("Game controller Virtual Joystick: SDL has no mapping for it (GUID " + guid + ")"),
        std::string::npos)
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

}
}
