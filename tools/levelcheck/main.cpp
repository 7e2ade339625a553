#include <filesystem>
#include <iostream>
#include <system_error>

#include "level/LevelChecker.hpp"
#include "platform/GameFolder.hpp"

namespace {

/// The game takes its "Texture" paths from its game folder, so the checker does too.
std::filesystem::path gameFolder(const char* argv0)
{
    const loam::GameFolder::Search data = loam::GameFolder::find(loam::GameFolder::executable(argv0), "");
    if (data.found)
        return data.folder;
    std::error_code error;
    return std::filesystem::current_path(error);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: peaflare-levelcheck FILE\n"
                     "Checks a Tiled map (.tmj) for the game: exit status 0 playable, 1 loads but has problems,\n"
                     "2 cannot be read.\n";
        return loam::LevelChecker::Unreadable;
    }
    const loam::LevelChecker::Report report = loam::LevelChecker::check(argv[1], gameFolder(argv[0]));
    loam::LevelChecker::print(report, std::cout);
    return report.status;
}
