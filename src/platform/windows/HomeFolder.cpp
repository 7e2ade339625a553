#include "platform/HomeFolder.hpp"

#include <cstdlib>

#include <shlobj.h>
#include <windows.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> knownFolder(REFKNOWNFOLDERID id)
{
    wchar_t* found = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found);
    std::optional<fs::path> folder;
    if (SUCCEEDED(result) && found && fs::path(found).is_absolute())
        folder = fs::path(found);
    CoTaskMemFree(found);
    return folder;
}

/// Settings and records alike live in the roaming AppData, as Windows games
/// keep theirs. The XDG folders, which no Windows user sets by chance, take
/// the game elsewhere as on Linux (as tests keep their files apart).
std::optional<fs::path> gameFolder(const char* variable)
{
    if (const char* const base = std::getenv(variable); base && fs::u8path(base).is_absolute())
        return fs::u8path(base) / "peaflare";
    const auto appData = knownFolder(FOLDERID_RoamingAppData);
    if (!appData)
        return std::nullopt;
    return *appData / "Peaflare";
}

}

std::optional<fs::path> HomeFolder::find()
{
    return ofUser();
}

std::optional<fs::path> HomeFolder::ofUser()
{
    return knownFolder(FOLDERID_Profile);
}

std::optional<fs::path> HomeFolder::configFolder()
{
    return gameFolder("XDG_CONFIG_HOME");
}

std::optional<fs::path> HomeFolder::dataFolder()
{
    return gameFolder("XDG_DATA_HOME");
}

}
