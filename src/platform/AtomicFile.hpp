#pragma once

#include <filesystem>
#include <string>

namespace loam {

/// Replaces a file as one step: whoever reads it, and whatever stops the
/// program at any moment (a crash, kill -9, power loss), finds the old
/// content or the new, never a mix or an empty file.
class AtomicFile {
public:
    /// Writes `bytes` to a temporary file beside `file`, flushes and syncs
    /// it, renames it over `file` and syncs the folder. Returns an empty
    /// string on success, else what failed; `file` is then as it was.
    static std::string write(const std::filesystem::path& file, const std::string& bytes);

    /// Removes temporary files that writes of `file` killed midway left
    /// behind. Only while no other process can be writing it (under a lock).
    static void removeLeftovers(const std::filesystem::path& file);
};

}
