#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "level/MapLoader.hpp"

namespace loam {

/// What peaflare-levelcheck does: reads a level through the game's own reader and walk-grid code
/// and says whether the game can play it. Needs no window or OpenGL context; images are only
/// decoded, never uploaded. Never throws, whatever the file holds.
class LevelChecker {
public:
    enum ExitStatus { Playable = 0, HasProblems = 1, Unreadable = 2 };

    struct Report {
        ExitStatus status = Unreadable;
        /// What the level holds: size, layers, tilesets, objects, plants.
        std::vector<std::string> findings;
        /// What the reader passed over, and what the game plays only slowly.
        std::vector<std::string> notes;
        /// One line each, naming the layer, tileset or object.
        std::vector<std::string> problems;
    };

    /// Reads `mapFile` as the game does, its kinds' defaults taken from beside `gameFolder`, and
    /// checks it. `gameFolder` is the game's working directory (build/bin), against which the
    /// objects' "Texture" paths are resolved, as the game does.
    /// On failure: a map it cannot read gives the status Unreadable and one problem line saying why.
    static Report check(const std::filesystem::path& mapFile, const std::filesystem::path& gameFolder);
    /// Checks a level already read, as the game would build it; a types file it could not use is a note.
    static Report check(const MapLoader::Level& level, const std::filesystem::path& gameFolder);

    /// Findings, then "Note: " lines, then "Problem: " lines, then a one-line verdict.
    static void print(const Report& report, std::ostream& out);
};

}
