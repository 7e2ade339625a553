#include <filesystem>
#include <iostream>
#include <system_error>

#include "level/LevelChecker.hpp"

namespace {

/// The game runs from the folder that holds its binaries, and so resolves its "Texture" paths there.
std::filesystem::path gameFolder(const char* argv0)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return self.parent_path();
    const std::filesystem::path invoked = std::filesystem::absolute(argv0, error);
    if (!error && invoked.has_parent_path())
        return invoked.parent_path();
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
