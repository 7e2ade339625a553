#include "app/DrawGate.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace loam {
namespace {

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
        void (*change)(DrawGate&, ScreenState&);
        bool draws;
    };
    const Case cases[] = {
        {"nothing", [](DrawGate&, ScreenState&) {}, false},
        {"pointer motion", [](DrawGate& g, ScreenState&) { g.noteEvent(eventOf(sf::Event::MouseMoved)); }, false},
        {"key press", [](DrawGate& g, ScreenState&) { g.noteEvent(eventOf(sf::Event::KeyPressed)); }, true},
        {"resize", [](DrawGate& g, ScreenState&) { g.noteEvent(eventOf(sf::Event::Resized)); }, true},
        {"focus back", [](DrawGate& g, ScreenState&) { g.noteEvent(eventOf(sf::Event::GainedFocus)); }, true},
        {"expose", [](DrawGate& g, ScreenState&) { g.noteExposed(); }, true},
        {"the screen's own change", [](DrawGate&, ScreenState& s) { s.changed = true; }, true},
    };
    for (const Case& c : cases) {
        still->changed = false;
        c.change(gate, *still);
        EXPECT_EQ(gate.shouldDraw(still), c.draws) << c.name;
        gate.drawn(still);
        still->changed = false;
        EXPECT_FALSE(gate.shouldDraw(still)) << "after drawing for " << c.name;
    }

    // Another state's entry is a change, and so is coming back to this one.
    EXPECT_TRUE(gate.shouldDraw(other));
    gate.drawn(other);
    EXPECT_TRUE(gate.shouldDraw(still));
    EXPECT_FALSE(gate.shouldDraw(nullptr));
}

TEST(DrawGateTest, AMovingScreenIsDrawnEveryFrameButNothingWhileHidden)
{
    const auto moving = std::make_shared<ScreenState>(true);
    DrawGate gate = settledOn(moving);
    EXPECT_TRUE(gate.shouldDraw(moving));

    gate.setHidden(true);
    gate.noteExposed();
    EXPECT_FALSE(gate.shouldDraw(moving));
    // Shown again, the picture that was lost meanwhile is drawn at once.
    const auto still = std::make_shared<ScreenState>(false);
    DrawGate stillGate = settledOn(still);
    stillGate.setHidden(true);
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
    EXPECT_TRUE(gate.shouldDraw(still));
    gate.setDrawEveryFrame(false);
    EXPECT_FALSE(gate.shouldDraw(still));
}

}
}
