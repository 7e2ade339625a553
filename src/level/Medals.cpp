/*
 * Reads three medal times from a map's properties and ranks a game's length against them. One
 * private pass collects both the times and the complaints; Medals::of gives medals only if that
 * pass found a time and no complaint, and Medals::problems hands on the complaints. reached and
 * next then work on the stored times alone and rely on them rising from bronze to gold.
 */
#include "level/Medals.hpp"

#include <cmath>
#include <sstream>

namespace loam {
namespace {

const char* const kNames[] = {"bronze", "silver", "gold"};

// A stream writes 90 as "90", where std::to_string would give "90.000000".
std::string shown(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

struct Reading {
    /// The three values in kNames' order; none where a time is missing or is no positive number.
    std::optional<double> times[3];
    std::vector<std::string> problems;
    bool any = false;
};

Reading read(const TiledMap& map)
{
    Reading reading;
    for (int index = 0; index < 3; ++index) {
        const TiledProperty* property = map.getProperty(kNames[index]);
        if (!property)
            continue;
        // Set even for a bad value, so a map with one broken time still counts as wanting medals.
        reading.any = true;
        const std::optional<double> value = numberIn(*property);
        // A time too large to count to is no time either: no game reaches it.
        if (value && std::isfinite(*value) && *value > 0.0 && *value < 1e9)
            reading.times[index] = value;
        else
            reading.problems.push_back(std::string("the map's \"") + kNames[index]
                + "\" should be a positive number of seconds, the time a game must last for its medal");
    }
    if (!reading.any)
        return reading;
    for (int index = 0; index < 3; ++index) {
        // Tells only of absent properties; a present but bad one already has its line from the
        // first loop.
        if (!reading.times[index] && !map.getProperty(kNames[index]))
            reading.problems.push_back(std::string("the map has medal times but no \"") + kNames[index]
                + "\"; give all three of \"bronze\", \"silver\" and \"gold\", or none");
    }
    const auto& [bronze, silver, gold] = reading.times;
    // Equal times pass: 60, 60 and 90 are in order.
    if (bronze && silver && gold && !(*bronze <= *silver && *silver <= *gold))
        reading.problems.push_back("the map's medal times should rise from \"bronze\" to \"silver\" to \"gold\", "
                                   "not "
            + shown(*bronze) + ", " + shown(*silver) + " and " + shown(*gold) + " seconds");
    return reading;
}

}

std::optional<Medals> Medals::of(const TiledMap& map)
{
    const Reading reading = read(map);
    if (!reading.any || !reading.problems.empty())
        return std::nullopt;
    // No problems and at least one property mean that all three times are set.
    return Medals {*reading.times[0], *reading.times[1], *reading.times[2]};
}

std::vector<std::string> Medals::problems(const TiledMap& map)
{
    return read(map).problems;
}

// Tested from the top, so the first time met is the best medal; a time counts when reached
// exactly.
Medals::Medal Medals::reached(int seconds) const
{
    const double lasted = seconds;
    if (lasted >= gold)
        return Medal::Gold;
    if (lasted >= silver)
        return Medal::Silver;
    if (lasted >= bronze)
        return Medal::Bronze;
    return Medal::None;
}

std::optional<Medals::Next> Medals::next(int seconds) const
{
    const Medal medal = reached(seconds);
    if (medal == Medal::Gold)
        return std::nullopt;
    const Medal after = medal == Medal::None ? Medal::Bronze : medal == Medal::Bronze ? Medal::Silver : Medal::Gold;
    const double time = after == Medal::Bronze ? bronze : after == Medal::Silver ? silver : gold;
    // A game of whole seconds reaches a time of 92.5 at 93.
    return Next {after, static_cast<int>(std::ceil(time)) - seconds};
}

}
