/*
 * Writes new content to a uniquely named file beside the target, syncs it and renames it over the
 * target, then syncs the folder. Errors travel as strings, empty meaning success.
 */
#include "platform/AtomicFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

std::string temporaryPrefix(const fs::path& file)
{
    return file.filename().string() + ".tmp-";
}

// Reads errno, so it has to run before another system call can overwrite it.
std::string lastError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// write may take only part of the bytes: if 4 of 10 go out, the next call offers the other 6. An
// interrupted call is simply repeated.
bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Syncing a file does not cover its folder entry; this makes the rename itself last through a
// power loss.
std::string syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError("cannot open the folder " + folder.string());
    const bool synced = ::fsync(fd) == 0;
    const std::string failure = synced ? "" : lastError("cannot sync the folder " + folder.string());
    ::close(fd);
    return failure;
}

}

std::string AtomicFile::write(const fs::path& file, const std::string& bytes)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string pattern = (folder / (temporaryPrefix(file) + "XXXXXX")).string();
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer ending in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return lastError("cannot create a file in " + folder.string());
    const std::string temporary(name.data());

    std::string failure;
    if (!writeAll(fd, bytes))
        failure = lastError("cannot write " + temporary);
    else if (::fsync(fd) != 0)
        failure = lastError("cannot sync " + temporary);
    // The descriptor is closed on every path, but an earlier failure keeps its message.
    if (::close(fd) != 0 && failure.empty())
        failure = lastError("cannot close " + temporary);
    if (failure.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
        failure = lastError("cannot replace " + file.string());
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }
    return syncFolder(folder);
}

void AtomicFile::removeLeftovers(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = temporaryPrefix(file);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // For "save.json" this matches names such as "save.json.tmp-a1B2c3", but not "save.json"
        // itself.
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(error))
            fs::remove(entry.path(), error);
    }
}

}
