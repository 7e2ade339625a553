#include "platform/FramePacer.hpp"
#include "platform/TimeSource.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace loam {
namespace {

const sf::Time kPeriod = sf::microseconds(16667);
// The presents in a row it takes to see that vertical sync does not hold them (the first present
// has nothing before it to be judged against).
const int kToJudge = static_cast<int>(FramePacer::kJudgedFrames) + 1;

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override { TimeSource::useManual(); }

    /// One frame that takes `work`, followed by the sleep the pacer asks for; returns that sleep.
    static sf::Time frame(FramePacer& pacer, sf::Time work, bool presented)
    {
        TimeSource::advance(work);
        const sf::Time wait = pacer.endFrame(presented);
        TimeSource::advance(wait);
        return wait;
    }

    /// Runs frames that take `work` each, sleeps what the pacer asks plus 0, 1 or 2 times
    /// `oversleep` in turn (as real sleeps overshoot, unevenly), and returns when each frame ended.
    std::vector<sf::Time> run(FramePacer& pacer, int frames, sf::Time work, bool presented,
        sf::Time oversleep = sf::Time::Zero)
    {
        std::vector<sf::Time> ends;
        for (int i = 0; i < frames; ++i) {
            TimeSource::advance(work);
            const sf::Time wait = pacer.endFrame(presented);
            EXPECT_GE(wait, sf::Time::Zero);
            ends.push_back(TimeSource::now());
            TimeSource::advance(wait + oversleep * static_cast<sf::Int64>(i % 3));
        }
        return ends;
    }
};

TEST_F(FramePacerTest, AnUnreadableRefreshRateCountsAsSixtyHertz)
{
    const struct {
        float hz;
        sf::Time period;
    } cases[] = {{0.f, kPeriod}, {-1.f, kPeriod}, {60.f, kPeriod}, {144.f, sf::microseconds(6944)},
        {50.f, sf::microseconds(20000)}};
    for (const auto& c : cases)
        EXPECT_EQ(FramePacer(c.hz).getPeriod(), c.period) << c.hz << " Hz";
}

TEST_F(FramePacerTest, FramesFarFasterThanTheRefreshArePacedToFixedDeadlines)
{
    FramePacer pacer(60.f);
    run(pacer, kToJudge - 1, sf::milliseconds(3), true);
    EXPECT_FALSE(pacer.isPacing());
    run(pacer, 1, sf::milliseconds(3), true);
    EXPECT_TRUE(pacer.isPacing());

    // The sleeps overshoot by 0.4 ms on average, yet the frames keep to the row of deadlines: the
    // average is the period itself, where sleeping "the rest of the frame" would add the overshoot
    // to every frame.
    const sf::Time start = TimeSource::now();
    const std::vector<sf::Time> ends = run(pacer, 600, sf::milliseconds(3), true, sf::microseconds(400));
    const sf::Time span = ends.back() - start;
    EXPECT_GE(span, kPeriod * sf::Int64(599));
    EXPECT_LE(span, kPeriod * sf::Int64(601));
    for (std::size_t i = 1; i < ends.size(); ++i) {
        EXPECT_GE(ends[i] - ends[i - 1], kPeriod - sf::microseconds(800)) << i;
        EXPECT_LE(ends[i] - ends[i - 1], kPeriod + sf::microseconds(800)) << i;
    }
}

TEST_F(FramePacerTest, PresentsThatVerticalSyncHoldsAreNeverPaced)
{
    FramePacer pacer(60.f);
    // Held to the refresh on average, though single intervals jitter well below it.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(frame(pacer, i % 2 ? sf::microseconds(12000) : sf::microseconds(21400), true), sf::Time::Zero) << i;
    EXPECT_FALSE(pacer.isPacing());
}

TEST_F(FramePacerTest, OnlyPresentsInARowAreJudged)
{
    FramePacer pacer(60.f);
    // A still screen drawn now and then: its presents return at once after the paced frames that
    // showed nothing, wherever vertical sync holds or not.
    for (int i = 0; i < 10 * kToJudge; ++i) {
        frame(pacer, sf::microseconds(300), false);
        frame(pacer, sf::milliseconds(2), true);
    }
    EXPECT_FALSE(pacer.isPacing());
}

TEST_F(FramePacerTest, ThePacingStaysThroughSlowFrames)
{
    FramePacer pacer(60.f);
    run(pacer, kToJudge, sf::milliseconds(3), true);
    ASSERT_TRUE(pacer.isPacing());
    // A busy machine: frames as long as the period or longer, then quick ones again.
    run(pacer, 3 * kToJudge, sf::microseconds(16600), true);
    run(pacer, 3 * kToJudge, sf::milliseconds(20), true);
    EXPECT_TRUE(pacer.isPacing());
    const std::vector<sf::Time> ends = run(pacer, 4, sf::milliseconds(3), true);
    for (std::size_t i = 2; i < ends.size(); ++i)
        EXPECT_EQ(ends[i] - ends[i - 1], kPeriod) << i;
}

TEST_F(FramePacerTest, FramesThatPresentNothingArePacedFromTheFirst)
{
    FramePacer pacer(60.f);
    EXPECT_EQ(frame(pacer, sf::microseconds(200), false), kPeriod - sf::microseconds(200));
    const std::vector<sf::Time> ends = run(pacer, 60, sf::microseconds(200), false);
    EXPECT_EQ(ends.back() - ends.front(), kPeriod * sf::Int64(59));
    EXPECT_FALSE(pacer.isPacing());
}

TEST_F(FramePacerTest, AfterAStallTheRowStartsAnewInsteadOfRushingFrames)
{
    FramePacer pacer(60.f);
    run(pacer, kToJudge, sf::milliseconds(3), true);
    ASSERT_TRUE(pacer.isPacing());
    // A frame of 200 ms (loading a level): the next frames are not run back to back to make up
    // for it, each still gets the rest of its period.
    EXPECT_EQ(frame(pacer, sf::milliseconds(200), true), sf::Time::Zero);
    EXPECT_EQ(frame(pacer, sf::milliseconds(3), true), kPeriod - sf::milliseconds(3));
    // A frame a little late keeps the row: the next one is shortened to get back on it.
    EXPECT_EQ(frame(pacer, kPeriod + sf::milliseconds(2), true), sf::Time::Zero);
    EXPECT_EQ(frame(pacer, sf::milliseconds(3), true), kPeriod - sf::milliseconds(5));
}

}
}
