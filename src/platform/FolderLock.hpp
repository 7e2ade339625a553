#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace loam {

/// An exclusive advisory lock (flock) on a folder, held while the object
/// lives: processes that take it in turn read, change and write the files
/// in it one after the other.
class FolderLock {
public:
    /// Waits until the lock is free, however long another process holds it.
    explicit FolderLock(const std::filesystem::path& folder);
    /// Waits at most `patience`; the lock is then not held, and `getError`
    /// says that another program holds it.
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isHeld() const { return fd >= 0; }
    /// Why the lock could not be taken; empty while it is held.
    const std::string& getError() const { return error; }

private:
    void take(const std::filesystem::path& folder, std::optional<std::chrono::milliseconds> patience);

    int fd = -1;
    std::string error;
};

}
