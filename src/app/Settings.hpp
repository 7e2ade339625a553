#pragma once

#include <SFML/System/Vector2.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace loam {

/// How large the screens write their words: the player's choice, kept in the file by its name.
enum class TextSize { Normal, Large, Largest };

/// What the player has set, as the settings file holds it. Volumes are 0 to
/// 100; an empty language means the system's. The bindings under `keys` and
/// `pad` are always JSON objects here; their contents are the input's to judge.
struct Settings {
    /// The sides a window size may have.
    static constexpr unsigned windowSideMin = 64;
    static constexpr unsigned windowSideMax = 16384;

    /// The garden paces a player may choose, in percent of the plants' own drain: a slower
    /// garden gives a player who needs it more time. The full pace is every game's by default.
    static constexpr int fullPace = 100;
    static constexpr int paces[] = {50, 75, fullPace};

    int musicVolume = 100;
    int effectsVolume = 100;
    bool muted = false;
    bool fullscreen = true;
    /// The window's size when not full screen.
    sf::Vector2u windowSize {1280, 720};
    bool holdToPet = true;
    bool holdToRefill = true;
    std::string language;
    nlohmann::json keys = nlohmann::json::object();
    nlohmann::json pad = nlohmann::json::object();
    bool hints = true;
    std::vector<std::string> hintsSeen;
    /// No camera shake and no flashing frames, for players whom motion and flicker trouble.
    bool reducedMotion = false;
    /// A line on screen for each sound that tells something.
    bool captions = false;
    /// One of `paces`.
    int pace = fullPace;
    TextSize textSize = TextSize::Normal;
    /// The keys of the file that this version does not know, written back as
    /// they were, so that a newer version's settings survive this one.
    nlohmann::json unknownKeys = nlohmann::json::object();

    bool operator==(const Settings& other) const
    {
        const auto fields = [](const Settings& s) {
            return std::tie(s.musicVolume, s.effectsVolume, s.muted, s.fullscreen, s.windowSize, s.holdToPet,
                s.holdToRefill, s.language, s.keys, s.pad, s.hints, s.hintsSeen, s.reducedMotion, s.captions, s.pace,
                s.textSize, s.unknownKeys);
        };
        return fields(*this) == fields(other);
    }
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

}
