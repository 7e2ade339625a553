#include "platform/SmallFile.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace loam {
namespace {

std::string kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return "";
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    return "it is not a regular file";
}

std::string openProblem(const std::filesystem::path& file, int error)
{
    struct stat link {};
    if (error == ENOENT && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return "it is a link to nothing";
    return std::string("cannot open it: ") + std::strerror(error);
}

std::string tooLarge(std::size_t limit)
{
    return "it is larger than " + std::to_string(limit) + " bytes";
}

/// Reads to the end, but never more than `limit` + 1 bytes, so a file that
/// grows after it was measured still cannot fill the memory.
std::string readAll(int fd, std::string& bytes, std::size_t limit)
{
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::string("cannot read it: ") + std::strerror(errno);
        if (got == 0)
            return "";
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit)
            return tooLarge(limit);
    }
}

/// Measures what was opened, not the name, which may have changed since.
std::string readOpened(int fd, std::string& bytes, std::size_t limit)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::string("cannot read it: ") + std::strerror(errno);
    const std::string kind = kindProblem(info.st_mode);
    if (!kind.empty())
        return kind;
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return tooLarge(limit);
    return readAll(fd, bytes, limit);
}

}

std::string SmallFile::read(const std::filesystem::path& file, std::string& bytes, std::size_t limit)
{
    bytes.clear();
    // Opening a device may already do something (a tape rewinds), so what is
    // not a regular file is refused before it is opened.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return openProblem(file, errno);
    const std::string kind = kindProblem(info.st_mode);
    if (!kind.empty())
        return kind;

    // Non-blocking, in case a FIFO took the file's place since: opening one
    // to read would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return openProblem(file, errno);
    const std::string problem = readOpened(fd, bytes, limit);
    ::close(fd);
    if (!problem.empty())
        bytes.clear();
    return problem;
}

}
