/*
 * Moves or copies a file to a free name beside it. Both ways take that name from freeName, which
 * builds on the UTC stamp, and both return a Result with either the new path or the reason it
 * failed.
 */
#include "platform/SetAside.hpp"

#include "platform/AtomicFile.hpp"

#include <ctime>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// The first of "NAME.bad-<stamp>", "NAME.bad-<stamp>-1", ... that names nothing, not even a link.
fs::path freeName(const fs::path& file)
{
    const std::string base = file.string() + ".bad-" + SetAside::stamp();
    fs::path aside = base;
    std::error_code error;
    for (int taken = 1; fs::exists(fs::symlink_status(aside, error)); ++taken)
        aside = base + "-" + std::to_string(taken);
    return aside;
}

}

std::string SetAside::stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    gmtime_r(&now, &parts);
    char text[32];
    // strftime returns 0 when the text does not fit and then leaves the buffer unspecified, so the
    // buffer is used only on a nonzero result.
    return std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts) ? text : "";
}

SetAside::Result SetAside::rename(const fs::path& file)
{
    const fs::path aside = freeName(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error)
        return {{}, error.message()};
    return {aside, ""};
}

SetAside::Result SetAside::copy(const fs::path& file, const std::string& bytes)
{
    const fs::path aside = freeName(file);
    const std::string failure = AtomicFile::create(aside, bytes);
    if (!failure.empty())
        return {{}, failure};
    return {aside, ""};
}

}
