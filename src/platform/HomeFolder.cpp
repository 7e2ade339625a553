/*
 * Works out the player's home folder and the settings and data folders under it. Each step takes
 * only absolute paths and otherwise falls through: the XDG variable, then HOME, then the password
 * database, then no folder at all. Nothing is created or cached, so a changed environment shows in
 * the next call.
 */
#include "platform/HomeFolder.hpp"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace loam {

namespace fs = std::filesystem;

std::optional<fs::path> HomeFolder::find()
{
    const char* const home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute())
        return fs::path(home);
    return ofUser();
}

std::optional<fs::path> HomeFolder::ofUser()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest; the buffer then starts at 1024 bytes and
    // doubles on ERANGE until it reaches 1 MiB.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry {};
    passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
        && buffer.size() < (std::size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves the result null.
    if (error != 0 || !found || !found->pw_dir)
        return std::nullopt;
    const fs::path home(found->pw_dir);
    if (!home.is_absolute())
        return std::nullopt;
    return home;
}

namespace {

std::optional<fs::path> gameFolderIn(const char* variable, const fs::path& inHome)
{
    // A relative value is ignored, as the XDG rules ask: it would follow the working folder.
    const char* const base = std::getenv(variable);
    if (base && fs::path(base).is_absolute())
        return fs::path(base) / "peaflare";
    const auto home = HomeFolder::find();
    if (!home)
        return std::nullopt;
    return *home / inHome / "peaflare";
}

}

std::optional<fs::path> HomeFolder::configFolder()
{
    return gameFolderIn("XDG_CONFIG_HOME", ".config");
}

std::optional<fs::path> HomeFolder::dataFolder()
{
    return gameFolderIn("XDG_DATA_HOME", fs::path(".local") / "share");
}

}
