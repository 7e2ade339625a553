#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace loam {

/// A GNU message catalogue (a .mo file) looked over before gettext is given
/// it: gettext takes every count and offset in the file on trust, so one
/// that points past the end crashes the game at the first translated word.
class MessageCatalogue {
public:
    /// 4 MiB; the game's catalogues are some tens of kilobytes.
    static constexpr std::size_t sizeLimit = std::size_t(4) << 20;

    /// Why gettext cannot safely read `bytes` as a catalogue ("it is not a
    /// message catalogue", "its translation 12 lies past its end", ...), worded to
    /// follow the file's name; "" when it can.
    static std::string problem(std::string_view bytes);
    /// The same for a file, read as SmallFile reads the player's files: never
    /// more than sizeLimit, never waiting on a pipe.
    static std::string checkFile(const std::filesystem::path& file);
};

}
