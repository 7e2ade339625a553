/*
 * Holds an exclusive flock through an open descriptor of the folder itself. Both constructors go
 * through take, which either leaves fd open and locked or sets error and leaves fd at -1. The
 * destructor closes a held descriptor, which gives up the lock.
 */
#include "platform/FolderLock.hpp"

#include "platform/PrintedName.hpp"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace loam {
namespace {

/// How often a bounded wait asks again: flock itself cannot wait for a while only.
constexpr std::chrono::milliseconds kRetryEvery {10};

}

FolderLock::FolderLock(const std::filesystem::path& folder)
{
    take(folder, std::nullopt);
}

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience)
{
    take(folder, patience);
}

void FolderLock::take(const std::filesystem::path& folder, std::optional<std::chrono::milliseconds> patience)
{
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the folder " + PrintedName::of(folder.string()) + ": " + std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience.value_or(std::chrono::milliseconds(0));
    int problem = 0;
    for (;;) {
        if (::flock(fd, patience ? LOCK_EX | LOCK_NB : LOCK_EX) == 0)
            return;
        // Kept at once, because later calls may overwrite errno before the message is built.
        problem = errno;
        if (problem == EINTR)
            continue;
        // The deadline is looked at only after a failed try, so a patience of zero still asks
        // once. Without patience flock itself blocks, and EWOULDBLOCK does not arise.
        if (problem != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetryEvery);
    }
    const std::string name = PrintedName::of(folder.string());
    error = problem == EWOULDBLOCK ? "another program holds the lock on the folder " + name
                                   : "cannot lock the folder " + name + ": " + std::strerror(problem);
    ::close(fd);
    fd = -1;
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close(fd);
}

}
