/*
 * Starts the game: the command line is parsed first, and help, version or a bad option ends the
 * program there. Otherwise the data folder is found and set, the player's settings are loaded, and
 * only then is the Game built and run. The exit status is 0 for help and version, 2 for a bad
 * command line, 1 when no data folder is found, and otherwise what run returns.
 */
#include "app/CommandLine.hpp"
#include "app/PlayerSettings.hpp"
#include "app/SettingsFile.hpp"
#include "game/Game.hpp"
#include "platform/GameFolder.hpp"
#include "platform/GraphicsDriver.hpp"
#include "platform/ReportFailure.hpp"

#include <filesystem>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include "platform/HomeFolder.hpp"
#include "platform/ParentConsole.hpp"
#include "platform/RunLog.hpp"
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    loam::ParentConsole::attach();
#endif
    loam::GraphicsDriver::limitSoftwareThreads();
    // Skips the program's name. argc may be 0, and argv + 1 would then lie past the end of the
    // range.
    const loam::Options options = loam::parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (options.action) {
    case loam::Options::Action::Help:
        std::cout << loam::usageText();
        return 0;
    case loam::Options::Action::Version:
        std::cout << "peaflare " << loam::gameVersion() << '\n';
        return 0;
    case loam::Options::Action::Invalid:
        loam::reportFailure("peaflare", options.error);
        std::cerr << loam::usageText();
        return 2;
    case loam::Options::Action::Play:
        break;
    }
#ifdef _WIN32
    // Reached only when playing; without a data folder the game runs with no log.
    if (const auto folder = loam::HomeFolder::dataFolder())
        loam::RunLog::start(*folder / "peaflare.log");
#endif

    const loam::GameFolder::Search data = loam::GameFolder::find(loam::GameFolder::executable(argc > 0 ? argv[0] : nullptr), options.dataDir);
    if (!data.found) {
        loam::reportFailure("peaflare", loam::GameFolder::notFoundMessage(data));
        return 1;
    }
    loam::GameFolder::set(data.folder);
    loam::PlayerSettings::getInstance().load(loam::SettingsFile(
        options.configDir.empty() ? loam::SettingsFile::defaultFolder() : std::filesystem::path(options.configDir)));

    auto game = std::make_unique<loam::Game>(options);
    const int status = game->run();
    game.reset();
    return status;
}
