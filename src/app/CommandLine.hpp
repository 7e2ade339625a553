#pragma once

#include <optional>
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
    /// --fullscreen (true) or --window (false), the last of the two; none when
    /// neither is given and the settings decide.
    std::optional<bool> fullScreen;
    /// --datadir: a folder holding Engine/Assets; empty when not given.
    std::string dataDir;
    /// --level: a map file to play in place of the shipped level, as given; empty when not given.
    std::string level;
    /// --mute: the sound off for this run.
    bool muted = false;
    /// --volume, 0 to 100: the master volume over the music's and the
    /// effects'; none when not given.
    std::optional<int> volume;
    /// --config-dir: the folder the settings are read from and written to; empty when not given.
    std::string configDir;
};

/// Reads the arguments after the program name. Never prints; a bad option
/// gives Action::Invalid with the reason in `error`.
Options parseCommandLine(const std::vector<std::string>& arguments);

/// The --help text: usage, options and the controls.
std::string usageText();

/// The project's version, as CMake sets it.
const char* gameVersion();

}
