/*
 * Turns the names of the game's files into paths, and finds the folder those names start from.
 * executable() yields the path find() searches around when no data folder is given, and the folder
 * find() returns is meant for set(), since find() itself stores nothing. One stored folder is the
 * only shared state. A path resolved before set() is not revised afterwards, so the folder has to
 * be set first.
 */
#include "platform/GameFolder.hpp"

#include <algorithm>
#include <system_error>

#include "platform/PrintedName.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace loam {
namespace {

namespace fs = std::filesystem;

// Built on first use, so it is ready even for a call made while globals are still being
// constructed.
fs::path& folderSetting()
{
    static fs::path folder;
    return folder;
}

bool holdsAssets(const fs::path& dataFolder)
{
    // With an error code, a folder that is missing or cannot be examined counts as a miss instead
    // of throwing, and the search goes on.
    std::error_code error;
    return fs::is_directory(dataFolder / "Engine" / "Assets", error);
}

}

void GameFolder::set(const fs::path& folder)
{
    folderSetting() = folder;
}

const fs::path& GameFolder::get()
{
    return folderSetting();
}

std::string GameFolder::resolve(const std::string& name)
{
    return resolve(folderSetting(), name);
}

std::string GameFolder::resolve(const fs::path& folder, const std::string& name)
{
    if (name.empty())
        return name;
    const fs::path path(name);
    if (folder.empty() || path.is_absolute())
        return path.lexically_normal().string();
    // With folder "/data/bin", the name "../Engine/Assets/a.png" becomes
    // "/data/Engine/Assets/a.png", whether or not "/data/bin" exists.
    return (folder / path).lexically_normal().string();
}

GameFolder::Search GameFolder::find(const fs::path& executable, const std::string& dataDir)
{
    Search search;
    std::vector<fs::path> candidates;
    if (!dataDir.empty()) {
        std::error_code error;
        const fs::path given = fs::absolute(dataDir, error).lexically_normal();
        candidates.push_back(given);
        // Also accept the Engine/Assets folder itself.
        if (given.filename() == "Assets" && given.parent_path().filename() == "Engine")
            candidates.push_back(given.parent_path().parent_path());
    } else {
        const fs::path binaries = executable.parent_path();
#ifdef _WIN32
        // The zip a player unpacks anywhere holds Engine/ beside the .exe.
        candidates.push_back(binaries.lexically_normal());
#endif
        candidates.push_back((binaries / "..").lexically_normal());
        candidates.push_back((binaries / ".." / "share" / "peaflare").lexically_normal());
        // Debian's games layout: the programs in <prefix>/games.
        candidates.push_back((binaries / ".." / "share" / "games" / "peaflare").lexically_normal());
#ifdef PEAFLARE_INSTALL_DATADIR
        candidates.push_back(fs::path(PEAFLARE_INSTALL_DATADIR));
#endif
    }
    for (const fs::path& candidate : candidates) {
        // Two candidates may spell the same path; it is then tested once and listed once in the
        // message.
        if (std::find(search.looked.begin(), search.looked.end(), candidate) != search.looked.end())
            continue;
        search.looked.push_back(candidate);
        if (holdsAssets(candidate)) {
            search.found = true;
            // Names begin with "../Engine", so the game folder must lie one level below the data
            // folder for the ".." to lead back to it.
            search.folder = candidate / "bin";
            return search;
        }
    }
    return search;
}

fs::path GameFolder::executable(const char* argv0)
{
    std::error_code error;
#ifdef _WIN32
    // Long enough for the longest path Windows handles.
    std::wstring own(32768, L'\0');
    // A result equal to the buffer's size means the path was cut short, so only a smaller one is
    // used.
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    if (length > 0 && length < own.size())
        return fs::path(own.substr(0, length));
    const fs::path self;
#else
    const fs::path self = fs::canonical("/proc/self/exe", error);
#endif
    if (!error && !self.empty())
        return self;
    if (argv0) {
        const fs::path invoked = fs::canonical(argv0, error);
        if (!error)
            return invoked;
    }
    // Last resort: find() uses only the parent of this path, so the search then starts from the
    // working directory.
    return fs::current_path(error) / "peaflare";
}

std::string GameFolder::notFoundMessage(const Search& search)
{
    std::string message = "Could not find the game's files (Engine/Assets); looked in";
    for (std::size_t i = 0; i < search.looked.size(); ++i)
        message += (i == 0 ? " " : ", ") + PrintedName::of(search.looked[i].string());
    return message + ". Use --datadir DIR to name the folder that holds Engine/Assets.";
}

}
