/*
 * Drives the gate that decides whether a frame needs drawing, using a fake screen whose answer
 * about changes the tests control. The pattern is to ask shouldDraw, report the picture with
 * drawn, and ask again: the gate settles only once drawn has been called. Window events, exposure,
 * hiding and the draw-every-frame switch are then applied between those calls, and the next answer
 * is compared.
 */
#include "app/DrawGate.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace loam {
namespace {

// A screen with empty callbacks: moves makes it report a change at every question, while a test
// sets changed for a single one.
class ScreenState : public GameState {
public:
    explicit ScreenState(bool moves)
        : moves(moves)
    {
    }
    void init() override {}
    void exit() override {}
    void update(float) override {}
    void draw() override {}
    bool hasChangedSinceDraw() const override { return moves || changed; }

    bool moves;
    bool changed = false;
};

// Only the type is filled in; the event's other data stays unset and must not be read.
sf::Event eventOf(sf::Event::EventType type)
{
    sf::Event event;
    event.type = type;
    return event;
}

/// A gate that has just drawn `state`, as after the first frame of a screen.
DrawGate settledOn(const std::shared_ptr<GameState>& state)
{
    DrawGate gate;
    // A fresh gate has drawn nothing yet, so it has to ask for the first picture.
    EXPECT_TRUE(gate.shouldDraw(state));
    gate.drawn(state);
    return gate;
}

TEST(DrawGateTest, AStillScreenIsDrawnOnlyWhenItOrTheWindowChanged)
{
    const auto still = std::make_shared<ScreenState>(false);
    const auto other = std::make_shared<ScreenState>(false);
    DrawGate gate = settledOn(still);
    EXPECT_FALSE(gate.shouldDraw(still));

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; gate and screen
        // are passed in.
        void (*change)(DrawGate&, ScreenState&);
        bool draws;
    };
    const Case cases[] = {
        {"nothing", [](DrawGate&, ScreenState&) {}, false},
        {"expose", [](DrawGate& g, ScreenState&) { g.noteExposed(); }, true},
        {"the screen's own change", [](DrawGate&, ScreenState& s) { s.changed = true; }, true},
    };
    for (const Case& c : cases) {
        still->changed = false;
        c.change(gate, *still);
        EXPECT_EQ(gate.shouldDraw(still), c.draws) << c.name;
        gate.drawn(still);
        // The gate asks the screen afresh each time and drawn does not clear this flag, so without
        // the reset the screen's own change would still ask for a draw below.
        still->changed = false;
        EXPECT_FALSE(gate.shouldDraw(still)) << "after drawing for " << c.name;
    }

    // Input that the screen does not answer leaves its picture: a held key repeats its press many
    // times a second.
    const struct {
        sf::Event::EventType type;
        const char* name;
        bool draws;
    } events[] = {
        {sf::Event::MouseMoved, "pointer motion", false},
        {sf::Event::KeyPressed, "key press or its repeat", false},
        {sf::Event::KeyReleased, "key release", false},
        {sf::Event::TextEntered, "text", false},
        {sf::Event::MouseButtonPressed, "button press", false},
        {sf::Event::MouseButtonReleased, "button release", false},
        {sf::Event::MouseWheelScrolled, "wheel", false},
        {sf::Event::MouseEntered, "pointer entering", false},
        {sf::Event::MouseLeft, "pointer leaving", false},
        {sf::Event::JoystickButtonPressed, "pad button", false},
        {sf::Event::JoystickMoved, "pad stick", false},
        {sf::Event::LostFocus, "focus lost", false},
        {sf::Event::GainedFocus, "focus back", true},
        {sf::Event::Resized, "resize", true},
    };
    for (const auto& e : events) {
        // Three in a row, so that an event which earns no draw earns none by repetition either.
        for (int repeat = 0; repeat < 3; ++repeat)
            gate.noteEvent(eventOf(e.type));
        EXPECT_EQ(gate.shouldDraw(still), e.draws) << e.name;
        // Reported even when no draw was due, so every event type starts from a settled gate.
        gate.drawn(still);
        EXPECT_FALSE(gate.shouldDraw(still)) << "after drawing for " << e.name;
    }

    // Another state's entry is a change, and so is coming back to this one.
    EXPECT_TRUE(gate.shouldDraw(other));
    gate.drawn(other);
    // The screen itself reports no change; it is due because the last picture drawn was the other
    // screen's.
    EXPECT_TRUE(gate.shouldDraw(still));
    EXPECT_FALSE(gate.shouldDraw(nullptr));
}

TEST(DrawGateTest, AMovingScreenIsDrawnEveryFrameButNothingWhileHidden)
{
    const auto moving = std::make_shared<ScreenState>(true);
    DrawGate gate = settledOn(moving);
    // Due again right after drawn, because the screen reports a change every time.
    EXPECT_TRUE(gate.shouldDraw(moving));

    gate.setHidden(true);
    gate.noteExposed();
    // Hiding outweighs two reasons to draw at once, the movement and the exposure.
    EXPECT_FALSE(gate.shouldDraw(moving));
    // Shown again, the picture that was lost meanwhile is drawn at once.
    const auto still = std::make_shared<ScreenState>(false);
    DrawGate stillGate = settledOn(still);
    stillGate.setHidden(true);
    // The exposure arrives while hidden and must be remembered, not dropped, for the gate to ask
    // for a draw after setHidden(false).
    stillGate.noteExposed();
    EXPECT_FALSE(stillGate.shouldDraw(still));
    stillGate.setHidden(false);
    EXPECT_TRUE(stillGate.shouldDraw(still));
}

TEST(DrawGateTest, DrawingEveryFrameOverridesStillnessAndHiding)
{
    const auto still = std::make_shared<ScreenState>(false);
    DrawGate gate = settledOn(still);
    gate.setHidden(true);
    gate.setDrawEveryFrame(true);
    EXPECT_TRUE(gate.shouldDraw(still));
    gate.drawn(still);
    // The picture was just reported as drawn, and the gate is still hidden, yet the switch asks
    // for another.
    EXPECT_TRUE(gate.shouldDraw(still));
    gate.setDrawEveryFrame(false);
    // With the switch off, hiding and stillness count again.
    EXPECT_FALSE(gate.shouldDraw(still));
}

}
}
