/*
 * Turns percentages from level properties into usable numbers, with the range's `missing` value
 * standing in for an absent, non-numeric or out-of-range one. percentOf makes that substitution
 * silently, while problemOf applies the same test to describe it. applyPace writes the result only
 * to plants live at the time of the call.
 */
#include "level/LevelTuning.hpp"

#include "gameplay/PlantCmp.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"

#include <cstdio>
#include <optional>

namespace loam {
namespace {

bool inRange(double value, LevelTuning::Range range)
{
    // NaN fails both comparisons, so it is never in range.
    return value >= range.lowest && value <= range.highest;
}

}

double LevelTuning::percentOf(const TiledProperty* property, Range range)
{
    const auto value = property ? numberIn(*property) : std::nullopt;
    return value && inRange(*value, range) ? *value : range.missing;
}

// Returns an empty string when there is nothing to report, which includes a null property.
std::string LevelTuning::problemOf(const std::string& owner, const TiledProperty* property, Range range)
{
    if (!property)
        return "";
    const auto value = numberIn(*property);
    if (value && inRange(*value, range))
        return "";
    std::string shown;
    // A number that gets here failed the range test; %g shows 250 as "250", without trailing
    // zeros.
    if (value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", *value);
        shown = text;
    } else if (property->type == "string") {
        shown = "'" + property->text + "', not a number";
    } else {
        shown = "a " + property->type + " property, not a number";
    }
    return owner + ": its \"" + property->name + "\" is " + shown + "; it must be a number from "
        + std::to_string(range.lowest) + " to " + std::to_string(range.highest) + " (percent)";
}

void LevelTuning::applyPace(const TiledMap& map, int playerPacePercent)
{
    // The two percentages multiply: 50 from the map and 200 from the player give a share of 1.
    // Only the map's is range-checked here.
    const float share = static_cast<float>(percentOf(map.getProperty(kPace), kPaceRange) / 100.0 * playerPacePercent / 100.0);
    for (const auto& plant : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant)) {
        if (const auto needs = plant->getComponent<PlantCmp>())
            needs->drainShare = share;
    }
}

}
