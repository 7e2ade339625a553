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
    ///
    /// When `file` is a link (or a chain of them, relative or absolute), the
    /// link stays and its final target is replaced, in the target's folder.
    /// A link to nothing gets its target made, when the folder it points into
    /// exists; a link to a folder, a device or anything else but a regular file
    /// is refused.
    static std::string write(const std::filesystem::path& file, const std::string& bytes);

    /// Writes `bytes` to `file`, which must name nothing yet, not even a
    /// link, and syncs it and its folder; empty on success, else what failed.
    /// Not in one step: a kill midway may leave the file cut short, so it is
    /// only for copies whose original stays.
    static std::string create(const std::filesystem::path& file, const std::string& bytes);

    /// Removes temporary files that writes of `file` killed midway left
    /// behind, beside it and beside its target when it is a link. Only while
    /// no other process can be writing it (under a lock).
    static void removeLeftovers(const std::filesystem::path& file);
};

}
