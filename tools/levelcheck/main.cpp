/*
 * Turns the check of one map into an exit status: arguments are sorted out first, then the checker
 * runs against the game folder and its report goes to standard output. Usage errors go to standard
 * error and return the same status as an unreadable map.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/CommandLine.hpp"
#include "level/LevelChecker.hpp"
#include "platform/GameFolder.hpp"

namespace {

const char* const kUsage =
    "usage: peaflare-levelcheck FILE\n"
    "Checks a Tiled map saved as JSON (.tmj) for the game, with the game's own reader: what the level\n"
    "holds, what the game passes over (Note: lines) and what would not play as it should (Problem:\n"
    "lines, one each).\n"
    "\n"
    "options:\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "exit status: 0 playable, 1 loads but has problems, 2 cannot be read.\n";

/// The game takes its "Texture" paths from its game folder, so the checker does too.
std::filesystem::path gameFolder(const char* argv0)
{
    const loam::GameFolder::Search data = loam::GameFolder::find(loam::GameFolder::executable(argv0), "");
    if (data.found)
        return data.folder;
    // With no game folder found, the working directory stands in; this overload returns an empty
    // path on failure instead of throwing.
    std::error_code error;
    return std::filesystem::current_path(error);
}

}

int main(int argc, char** argv)
{
    // Empty unless there is exactly one argument, so `-- --help` matches no option below and
    // checks a file named --help.
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (argument == "--version") {
        std::cout << "peaflare-levelcheck " << loam::gameVersion() << '\n';
        return 0;
    }
    // "--" ends the options, for a map whose name starts with a dash.
    const bool endOfOptions = argc == 3 && std::string(argv[1]) == "--";
    if (argc != 2 && !endOfOptions) {
        std::cerr << kUsage;
        return loam::LevelChecker::Unreadable;
    }
    // A lone "-" passes as a file name; a lone "--" is refused here.
    if (!endOfOptions && argument.size() > 1 && argument[0] == '-') {
        std::cerr << "peaflare-levelcheck: unknown option '" << argument << "'\n" << kUsage;
        return loam::LevelChecker::Unreadable;
    }
    const char* const file = endOfOptions ? argv[2] : argv[1];
    const loam::LevelChecker::Report report = loam::LevelChecker::check(file, gameFolder(argv[0]));
    loam::LevelChecker::print(report, std::cout);
    // The enum's values are the exit statuses, so they must agree with kUsage.
    return report.status;
}
