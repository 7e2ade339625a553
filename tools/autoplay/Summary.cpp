/*
 * Turns a list of played games into report lines with one decimal. A negative time marks a moment
 * that never came, so it is dropped before a median is taken, and a median of nothing is printed
 * as -1.0.
 */
#include "Summary.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace loam::autoplay {
namespace {

void line(std::ostream& out, const std::string& name, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    out << name << ": " << text << "\n";
}

std::vector<double> collect(const std::vector<PlayedGame>& games, const std::function<double(const PlayedGame&)>& pick)
{
    std::vector<double> values;
    for (const PlayedGame& game : games) {
        const double value = pick(game);
        if (value >= 0.0)
            values.push_back(value);
    }
    return values;
}

}

double Summary::median(std::vector<double> values)
{
    if (values.empty())
        return -1.0;
    std::sort(values.begin(), values.end());
    // Four values give index 2, so elements 1 and 2 are averaged; three give index 1, the middle
    // itself.
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void Summary::print(const std::string& player, const std::vector<PlayedGame>& games, std::ostream& out)
{
    const std::vector<double> survived = collect(games, [](const PlayedGame& g) { return g.survived; });
    const auto unfinished = std::count_if(games.begin(), games.end(), [](const PlayedGame& g) { return !g.ended; });
    out << player << "_games: " << games.size() << "\n";
    if (unfinished > 0)
        out << player << "_games_at_time_limit: " << unfinished << "\n";
    // Without values the minimum and maximum below would dereference an end iterator.
    if (survived.empty())
        return;
    line(out, player + "_survived_min_s", *std::min_element(survived.begin(), survived.end()));
    line(out, player + "_survived_median_s", median(survived));
    line(out, player + "_survived_max_s", *std::max_element(survived.begin(), survived.end()));
    line(out, player + "_first_warning_median_s",
        median(collect(games, [](const PlayedGame& g) { return g.firstWarning; })));
    line(out, player + "_first_loss_median_s", median(collect(games, [](const PlayedGame& g) { return g.firstLoss; })));
    // The difference is taken per game, before the median: a first loss at 80 s and an end at 95 s
    // give 15. A game stopped at the limit has no end to measure to and is left out.
    line(out, player + "_loss_to_end_median_s", median(collect(games, [](const PlayedGame& g) {
        return g.ended && g.firstLoss >= 0.0 ? g.survived - g.firstLoss : -1.0;
    })));
}

}
