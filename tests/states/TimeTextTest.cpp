/*
 * Checks how a number of seconds is worded, first by the formatting function alone over several
 * languages, then in the places that show a time. The second test builds its expected strings from
 * that same function, so it proves agreement between them, while the table in the first pins the
 * wording itself.
 */
#include "platform/Translation.hpp"
#include "states/PlayHud.hpp"
#include "states/ScreenKit.hpp"

#include <gtest/gtest.h>

namespace loam {
namespace {

class TimeTextTest : public ::testing::Test {
protected:
    // The language outlives a test, so it is set back to English for the next one.
    void TearDown() override { Translation::setLanguage("en"); }
};

TEST_F(TimeTextTest, BelowAMinuteInSecondsWithTheirSignFromAMinuteOnInMinutesAndSeconds)
{
    const struct {
        const char* language;
        int seconds;
        const char* shown;
    } cases[] = {
        {"en", 0, "0 s"},
        {"en", 1, "1 s"},
        {"en", 59, "59 s"},
        {"en", 60, "1:00"},
        {"en", 83, "1:23"},
        {"en", 609, "10:09"},
        {"en", 3599, "59:59"},
        {"en", 3600, "60:00"},
        {"en", -4, "0 s"},
        {"ru", 42, "42 с"},
        {"ru", 83, "1:23"},
        {"zh_CN", 42, "42 秒"},
        {"de", 83, "1:23"},
    };
    // 609 is 10 minutes and 9 seconds, the seconds padded to two digits; a negative time shows as
    // zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.seconds));
        Translation::setLanguage(c.language);
        EXPECT_EQ(ScreenKit::timeText(c.seconds), c.shown);
    }
}

TEST_F(TimeTextTest, EveryTimeShownFollowsTheOneRule)
{
    HudNumbers numbers;
    numbers.plantsLeft = numbers.plants = 16;
    numbers.plantsNeeded = 12;
    PlayHud hud;
    for (const int seconds : {9, 83}) {
        SCOPED_TRACE(seconds);
        numbers.seconds = seconds;
        hud.show(numbers);
        const std::string time = ScreenKit::timeText(seconds);
        // rfind from position 0 tests for a prefix.
        EXPECT_EQ(hud.text().rfind("Time " + time + "    ", 0), 0u) << hud.text();
        EXPECT_EQ(ScreenKit::bestLine(seconds), "Best: " + time);
        EXPECT_EQ(ScreenKit::bestLineIn("The Pond Garden", seconds), "Best in The Pond Garden: " + time);
    }
    Translation::setLanguage("de");
    EXPECT_EQ(ScreenKit::bestLineIn("Der Teichgarten", 83), "Bestzeit (Der Teichgarten): 1:23");
}

}
}
