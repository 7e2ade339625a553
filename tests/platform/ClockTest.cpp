/*
 * Checks Clock against TimeSource, whose state is static and outlives a test, so each test first
 * selects the source it needs. With the manual source time moves only through advance(), which
 * lets readings be compared exactly.
 */
#include "platform/Clock.hpp"
#include "platform/TimeSource.hpp"

#include <gtest/gtest.h>

namespace loam {

TEST(ClockTest, ReadsTheManualTimeSource)
{
    TimeSource::useManual();
    Clock clock;
    TimeSource::advance(sf::seconds(1.5f));
    EXPECT_EQ(clock.getElapsedTime(), sf::seconds(1.5f));

    EXPECT_EQ(clock.restart(), sf::seconds(1.5f));
    EXPECT_EQ(clock.getElapsedTime(), sf::Time::Zero);

    TimeSource::advance(sf::milliseconds(250));
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(250));
}

TEST(ClockTest, SwitchingSourcesNeverRunsTimeBackwards)
{
    TimeSource::useSteady();
    Clock clock;
    // The manual source must take over at or after the steady reading, or the running clock would
    // fall back.
    TimeSource::useManual();
    const sf::Time atSwitch = clock.getElapsedTime();
    TimeSource::advance(sf::seconds(10.f));
    EXPECT_EQ(clock.getElapsedTime(), atSwitch + sf::seconds(10.f));

    TimeSource::useSteady();
    EXPECT_GE(clock.getElapsedTime(), atSwitch + sf::seconds(10.f));
    // advance() does not move the steady source, so the 100 s must not show up in the reading.
    TimeSource::advance(sf::seconds(100.f));
    EXPECT_LT(clock.getElapsedTime(), atSwitch + sf::seconds(100.f));
    TimeSource::useManual();
}

TEST(ClockTest, PlayTimeClocksStandStillWhilePlayIsHeldAndRunOnFromWhereTheyStopped)
{
    TimeSource::useManual();
    // Play may still be held from earlier, as the hold is static too.
    TimeSource::releasePlay();
    Clock all;
    Clock play(Clock::Counts::PlayTime);
    TimeSource::advance(sf::seconds(2.f));

    TimeSource::holdPlay();
    TimeSource::advance(sf::seconds(60.f));
    // Holds do not nest: this second one changes nothing, and the single releasePlay() below ends
    // both. The play clock stays at 2 s while the other reaches 2 + 60 + 30 = 92 s.
    TimeSource::holdPlay();
    TimeSource::advance(sf::seconds(30.f));
    EXPECT_TRUE(TimeSource::isPlayHeld());
    EXPECT_EQ(play.getElapsedTime(), sf::seconds(2.f));
    EXPECT_EQ(all.getElapsedTime(), sf::seconds(92.f));
    // A clock started while play is held counts from the held reading.
    Clock late(Clock::Counts::PlayTime);

    TimeSource::releasePlay();
    EXPECT_FALSE(TimeSource::isPlayHeld());
    TimeSource::advance(sf::seconds(1.f));
    EXPECT_EQ(play.getElapsedTime(), sf::seconds(3.f));
    EXPECT_EQ(late.getElapsedTime(), sf::seconds(1.f));
    EXPECT_EQ(play.restart(), sf::seconds(3.f));
    EXPECT_EQ(play.getElapsedTime(), sf::Time::Zero);
}

}
