#include "platform/AtomicFile.hpp"

#include "platform/PrintedName.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// As many links as the kernel itself follows in one path before it gives up (ELOOP).
constexpr int kLinksFollowed = 40;

fs::path folderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string temporaryPrefix(const fs::path& file)
{
    return file.filename().string() + ".tmp-";
}

/// A name as a failure shows it: a link may hold a line break.
std::string shown(const fs::path& path)
{
    return PrintedName::of(path.string());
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

/// Writes, syncs and closes `fd`, opened on `name`; what failed, or empty.
std::string fill(int fd, const std::string& name, const std::string& bytes)
{
    std::string failure;
    if (!writeAll(fd, bytes))
        failure = lastError("cannot write " + name);
    else if (::fsync(fd) != 0)
        failure = lastError("cannot sync " + name);
    if (::close(fd) != 0 && failure.empty())
        failure = lastError("cannot close " + name);
    return failure;
}

std::string syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastError("cannot open the folder " + shown(folder));
    const bool synced = ::fsync(fd) == 0;
    const std::string failure = synced ? "" : lastError("cannot sync the folder " + shown(folder));
    ::close(fd);
    return failure;
}

/// Where a write of `file` lands: `file` itself, or, when it is a link, the
/// end of its chain of links, each relative one taken from its own link's
/// folder. A chain's end must be a regular file, or name nothing in a folder
/// that exists: the write must not replace a device, a folder or whatever
/// else a link may lead to.
std::string landing(const fs::path& file, fs::path& target)
{
    target = file;
    for (int followed = 0;; ++followed) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return lastError("cannot look at " + shown(target));
            if (followed > 0 && !fs::is_directory(folderOf(target)))
                return shown(file) + " is a link to " + shown(target) + ", whose folder does not exist";
            return "";
        }
        if (!S_ISLNK(info.st_mode)) {
            if (followed > 0 && !S_ISREG(info.st_mode))
                return shown(file) + " is a link to " + shown(target) + ", which is not a regular file";
            return "";
        }
        if (followed == kLinksFollowed)
            return shown(file) + " starts a chain of more than " + std::to_string(kLinksFollowed) + " links";
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return "cannot read the link " + shown(target) + ": " + error.message();
        target = next.is_absolute() ? next : folderOf(target) / next;
    }
}

}

std::string AtomicFile::write(const fs::path& file, const std::string& bytes)
{
    fs::path target;
    std::string failure = landing(file, target);
    if (!failure.empty())
        return failure;
    const fs::path folder = folderOf(target);
    std::string pattern = (folder / (temporaryPrefix(target) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return lastError("cannot create a file in " + shown(folder));
    const std::string temporary(name.data());

    failure = fill(fd, PrintedName::of(temporary), bytes);
    if (failure.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        failure = lastError("cannot replace " + shown(target));
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }
    return syncFolder(folder);
}

std::string AtomicFile::create(const fs::path& file, const std::string& bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return lastError("cannot create " + shown(file));
    const std::string failure = fill(fd, shown(file), bytes);
    if (!failure.empty()) {
        ::unlink(file.c_str());
        return failure;
    }
    return syncFolder(folderOf(file));
}

void AtomicFile::removeLeftovers(const fs::path& file)
{
    // A link's writes leave theirs beside its target; beside the link are
    // those of the writes from before it was made.
    std::vector<fs::path> written {file};
    fs::path target;
    if (landing(file, target).empty() && target != file)
        written.push_back(target);
    std::error_code error;
    for (const fs::path& each : written) {
        const std::string prefix = temporaryPrefix(each);
        for (const auto& entry : fs::directory_iterator(folderOf(each), error)) {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(error))
                fs::remove(entry.path(), error);
        }
    }
}

}
