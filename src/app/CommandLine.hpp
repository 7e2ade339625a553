#pragma once

#include <string>
#include <vector>

namespace loam {

/// What the player asked for on the command line.
struct Options {
    enum class Action {
        Play,
        Help,
        Version,
        /// A bad option; `error` says which, in one line.
        Invalid,
    };

    Action action = Action::Play;
    std::string error;
    /// Full screen at the desktop's own mode unless --window is given; the last of the two wins.
    bool windowed = false;
    /// --datadir: a folder holding Engine/Assets; empty when not given.
    std::string dataDir;
    /// --level: a map file to play in place of the shipped level, as given; empty when not given.
    std::string level;
    bool muted = false;
    /// --volume, 0 to 100: scales every sound's and the music's own volume.
    int volume = 100;
};

/// Reads the arguments after the program name. Never prints; a bad option
/// gives Action::Invalid with the reason in `error`.
Options parseCommandLine(const std::vector<std::string>& arguments);

/// The --help text: usage, options and the controls.
std::string usageText();

/// The project's version, as CMake sets it.
const char* gameVersion();

}
