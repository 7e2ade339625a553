#pragma once

#include <filesystem>
#include <string>

namespace loam {

/// Puts a player's file the game cannot take where nothing of it is lost:
/// beside it as "NAME.bad-<UTC time>" ("NAME.bad-20261218T213005Z", then
/// "-1", "-2", ... when that name is taken), never over another entry. The
/// caller holds the folder's lock, as for every change of the player's files.
class SetAside {
public:
    struct Result {
        /// Where it went; empty on failure.
        std::filesystem::path aside;
        /// What failed; empty on success.
        std::string failure;
    };

    /// Renames the entry itself aside: a link is renamed, not what it points
    /// to, and a folder with all it holds.
    static Result rename(const std::filesystem::path& file);

    /// Writes `bytes`, the file as it was read, to a new file aside and syncs
    /// it; the file itself stays as it is. A copy cut short is removed.
    static Result copy(const std::filesystem::path& file, const std::string& bytes);

    /// "20261218T213005Z" for the current time.
    static std::string stamp();
};

}
