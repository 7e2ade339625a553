#pragma once

#include <filesystem>
#include <string>

namespace loam {

/// An exclusive advisory lock (flock) on a folder, held while the object
/// lives: processes that take it in turn read, change and write the files
/// in it one after the other. Waits until the lock is free.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isHeld() const { return fd >= 0; }
    /// Why the lock could not be taken; empty while it is held.
    const std::string& getError() const { return error; }

private:
    int fd = -1;
    std::string error;
};

}
