#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace loam {

/// The player's gamecontrollerdb.txt cut down to what SDL would keep of it:
/// the lines for this platform, and of those only the one that would win for
/// each mapping. SDL searches its whole list for every line it adds, so a
/// database of many lines, most of them repeats, would take minutes to add.
/// Touches no SDL, so that it can run off the thread that owns SDL.
class PadDatabase {
public:
    /// 4 MiB: the community's database of every platform's pads is a small
    /// part of that.
    static constexpr std::size_t sizeLimit = std::size_t(4) << 20;

    struct Contents {
        /// For SDL_GameControllerAddMapping, in the order SDL is to take them.
        std::vector<std::string> lines;
        /// Why nothing of the file was taken, worded to follow its name;
        /// empty when all is well or there is no file.
        std::string problem;
    };

    /// Reads `file` as SmallFile does, up to `sizeLimit`; a larger file is
    /// not used at all, since its last mappings would be missing or cut.
    /// `platform` is SDL_GetPlatform()'s.
    static Contents read(const std::filesystem::path& file, std::string_view platform);

    /// The lines of `text` SDL_GameControllerAddMappingsFromFile would add on
    /// `platform` (those whose "platform:" field names it, in any case), and
    /// of the lines that would set the same mapping only the last, each at
    /// the place of its last line. Lines SDL would refuse are left out; one
    /// with a "hint:" field counts as a mapping of its own, since SDL only
    /// adds it while the hint holds.
    static std::vector<std::string> linesFor(std::string_view text, std::string_view platform);
};

}
