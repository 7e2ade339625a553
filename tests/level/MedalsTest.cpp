/*
 * Checks how a map's bronze, silver and gold properties become a Medals value, and how a game's
 * seconds are measured against it. The first test builds maps by hand and puts each through both
 * Medals::of, which reads the times, and Medals::problems, which explains why they can't be read.
 * The second skips maps and starts from a fixed Medals value.
 */
#include "level/Medals.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace loam {
namespace {

// Leaves text and written at their defaults, so only the number field carries the value.
TiledProperty number(const std::string& name, const char* type, double value)
{
    TiledProperty property;
    property.name = name;
    property.type = type;
    property.number = value;
    return property;
}

// Sets no number: a time given this way, such as "45", can be read only by parsing its text.
TiledProperty text(const std::string& name, const std::string& value)
{
    TiledProperty property;
    property.name = name;
    property.type = "string";
    property.text = value;
    property.written = value;
    return property;
}

// Takes a copy, so the case table stays as it is. The title added to it must count neither as a
// time nor as a problem.
TiledMap mapWith(std::vector<TiledProperty> properties)
{
    TiledMap map;
    map.properties = std::move(properties);
    map.properties.push_back(text("title", "A Test Garden"));
    return map;
}

TEST(MedalsTest, TheMapsThreeTimesAreReadAsTheyAreWrittenOrNotAtAll)
{
    struct Case {
        const char* name;
        std::vector<TiledProperty> properties;
        /// Bronze, silver and gold as read; none for no medals.
        std::optional<std::vector<double>> read;
        /// How many lines the checker gets.
        std::size_t problems;
    };
    // Ties pass, a falling order does not. Problems are counted per bad or missing time: 0 and -5
    // make two, and gold alone lacks two.
    const std::vector<Case> cases {
        {"none", {}, std::nullopt, 0},
        {"whole seconds", {number("bronze", "int", 60), number("silver", "int", 120), number("gold", "int", 240)},
            std::vector<double> {60, 120, 240}, 0},
        {"fractions, text and ties",
            {number("gold", "float", 90.5), text("bronze", "45"), number("silver", "float", 90.5)},
            std::vector<double> {45, 90.5, 90.5}, 0},
        {"a time as words", {number("bronze", "int", 60), text("silver", "two minutes"), number("gold", "int", 240)},
            std::nullopt, 1},
        {"text with more than a number", {text("bronze", "60 s"), number("silver", "int", 120), number("gold", "int", 240)},
            std::nullopt, 1},
        {"no seconds and fewer", {number("bronze", "int", 0), number("silver", "int", -5), number("gold", "int", 240)},
            std::nullopt, 2},
        {"not a number at all", {number("bronze", "float", 60), number("silver", "float", 120), text("gold", "nan")},
            std::nullopt, 1},
        {"beyond any game", {number("bronze", "float", 60), number("silver", "float", 120), number("gold", "float", 1e300)},
            std::nullopt, 1},
        {"a bool", {number("bronze", "int", 60), number("silver", "int", 120), TiledProperty {"gold", "bool", "", "", std::nullopt}},
            std::nullopt, 1},
        {"out of order", {number("bronze", "int", 200), number("silver", "int", 120), number("gold", "int", 240)},
            std::nullopt, 1},
        {"two of three", {number("bronze", "int", 60), number("gold", "int", 240)}, std::nullopt, 1},
        {"gold alone", {number("gold", "int", 240)}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TiledMap map = mapWith(c.properties);
        const std::optional<Medals> medals = Medals::of(map);
        // Stops the test on a mismatch, since the lines below dereference c.read whenever medals
        // were read.
        ASSERT_EQ(medals.has_value(), c.read.has_value());
        if (medals) {
            EXPECT_EQ(medals->bronze, (*c.read)[0]);
            EXPECT_EQ(medals->silver, (*c.read)[1]);
            EXPECT_EQ(medals->gold, (*c.read)[2]);
        }
        const std::vector<std::string> problems = Medals::problems(map);
        EXPECT_EQ(problems.size(), c.problems) << (problems.empty() ? "" : problems.front());
    }
}

// The time still missing is rounded up to whole seconds: at 120 s gold is 240.5 - 120 = 120.5 s
// away, told as 121.
TEST(MedalsTest, AGameReachesTheBestMedalItsWholeSecondsMeetAndIsToldHowFarTheNextIs)
{
    const Medals medals {60.0, 120.0, 240.5};
    using Medal = Medals::Medal;
    struct Case {
        int seconds;
        Medal reached;
        std::optional<Medal> next;
        // Not compared when next is empty, so the 0 in the gold rows only fills the place.
        int missing;
    };
    const std::vector<Case> cases {
        {0, Medal::None, Medal::Bronze, 60},
        {59, Medal::None, Medal::Bronze, 1},
        {60, Medal::Bronze, Medal::Silver, 60},
        {119, Medal::Bronze, Medal::Silver, 1},
        {120, Medal::Silver, Medal::Gold, 121},
        // 240 s is short of 240.5; a game of whole seconds reaches it at 241.
        {240, Medal::Silver, Medal::Gold, 1},
        {241, Medal::Gold, std::nullopt, 0},
        {5000, Medal::Gold, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(medals.reached(c.seconds), c.reached);
        const auto next = medals.next(c.seconds);
        // Has to stop here on a mismatch, because *c.next is read below.
        ASSERT_EQ(next.has_value(), c.next.has_value());
        if (next) {
            EXPECT_EQ(next->medal, *c.next);
            EXPECT_EQ(next->seconds, c.missing);
        }
    }
}

}
}
