#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace loam {

/// Reads a file the player keeps (records, settings) that may be anything
/// by now: only a regular file of a sane size is taken. A symlink to one
/// counts as one; a folder, a FIFO, a device or a socket is refused without
/// being opened, and the read never waits for a writer.
class SmallFile {
public:
    /// 1 MiB; the player's files are a few kilobytes at most.
    static constexpr std::size_t sizeLimit = std::size_t(1) << 20;

    /// Puts the whole of `file` into `bytes`. Returns an empty string on
    /// success, else why the file was not taken ("it is a folder", "cannot
    /// open it: ...", ...), worded to follow the file's name; `bytes` is
    /// then empty.
    static std::string read(const std::filesystem::path& file, std::string& bytes, std::size_t limit = sizeLimit);
};

}
