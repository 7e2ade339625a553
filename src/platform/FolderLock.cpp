/*
 * Takes the lock on construction and gives it up on destruction; after a failure fd is -1 and
 * error holds the reason.
 */
#include "platform/FolderLock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace loam {

FolderLock::FolderLock(const std::filesystem::path& folder)
{
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    int locked;
    // A signal can interrupt the wait, so EINTR means try again, not failure.
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        error = "cannot lock the folder " + folder.string() + ": " + std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close(fd);
}

}
