#pragma once

#include <filesystem>
#include <optional>

namespace loam {

/// The player's home folder, where the data and settings folders default to.
class HomeFolder {
public:
    /// $HOME when it is an absolute path, else the home the password
    /// database gives the user (as for a game started by a service with a
    /// bare environment); none when neither names one. Never the working
    /// folder.
    static std::optional<std::filesystem::path> find();

    /// The password database's home for the real user id, whatever $HOME says.
    static std::optional<std::filesystem::path> ofUser();

    /// The game's settings folder: "peaflare" in $XDG_CONFIG_HOME when that is
    /// an absolute path, else in ".config" of the home folder; none without a home.
    static std::optional<std::filesystem::path> configFolder();

    /// The game's data folder, by the same rules: "peaflare" in $XDG_DATA_HOME
    /// when that is an absolute path, else in ".local/share" of the home
    /// folder; none without a home.
    static std::optional<std::filesystem::path> dataFolder();
};

}
