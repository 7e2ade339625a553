#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace loam {

/// The game names its files relative to the folder of its binaries in the
/// build tree (under kAssets), and so do the levels' "Texture" properties.
/// The game folder is where those names are taken from: the working directory
/// until a program sets it, then a folder beside the data's Engine/, so the
/// same names reach the same files from any working directory and from the
/// installed layout. The folder itself need not exist: names are
/// joined and normalised as text before they are opened.
class GameFolder {
public:
    /// The folder every name of the game's own files starts with. The levels
    /// write their pictures' names the same way, so it never changes.
    static constexpr const char* kAssets = "../Engine/Assets/";
    /// The name of a file of the game's own: asset("Sounds/seHm.mp3") is
    /// "../Engine/Assets/Sounds/seHm.mp3".
    static std::string asset(const std::string& underAssets) { return kAssets + underAssets; }

    /// Empty: names are taken from the working directory, as written.
    static void set(const std::filesystem::path& folder);
    static const std::filesystem::path& get();

    /// A relative name taken from the game folder; see resolve(folder, name).
    static std::string resolve(const std::string& name);
    /// The one rule for every file the game, the checker and their tools open:
    /// a relative name is joined to `folder` (the game folder, or the folder of
    /// the file that names it), and the result normalised as text, so a ".."
    /// after a folder that does not exist still leads out of it. Absolute
    /// names, and every name when `folder` is empty, are only normalised; ""
    /// stays "".
    static std::string resolve(const std::filesystem::path& folder, const std::string& name);

    struct Search {
        bool found = false;
        /// The game folder to set when found.
        std::filesystem::path folder;
        /// Every data folder tried, in order, for the message when none holds the assets.
        std::vector<std::filesystem::path> looked;
    };

    /// Looks for the folder holding Engine/Assets: `dataDir` when given (the
    /// --datadir option: that folder, or an Engine/Assets folder itself), else
    /// beside the executable's folder (the build tree), else the installed data
    /// folders (<prefix>/share/peaflare and, for programs in <prefix>/games,
    /// <prefix>/share/games/peaflare, relative to the executable; then as
    /// configured).
    static Search find(const std::filesystem::path& executable, const std::string& dataDir);

    /// The running program's own file, symlinks followed; falls back on argv[0].
    static std::filesystem::path executable(const char* argv0);

    /// One line for standard error: where the data was looked for.
    static std::string notFoundMessage(const Search& search);
};

}
