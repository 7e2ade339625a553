// peaflare-autoplay: plays a level with an idle farmer, a weak one who still tends and a strong
// scripted one, N games each in parallel, and prints how long the garden lasted as `name: value`
// lines.

#include "GameRun.hpp"
#include "Summary.hpp"
#include "WorkerPool.hpp"
#include "level/LevelChecker.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace loam::autoplay;
namespace fs = std::filesystem;

constexpr const char* kTool = "peaflare-autoplay";
constexpr const char* kUsage =
    "usage: peaflare-autoplay FILE [--games N] [--jobs N] [--minutes N]\n"
    "       peaflare-autoplay --shipped [--games N] [--jobs N] [--minutes N]\n"
    "Plays the Tiled map FILE (or each level the game ships, gentle to hard) with an idle, a\n"
    "weak and a strong scripted farmer, N games each (default 12) on up to --jobs processes\n"
    "(default: one per core), each game stopped after --minutes of game time (default 30), and\n"
    "prints the figures as name: value lines, each level's after its level: line.\n";

struct Options {
    std::string file;
    bool shipped = false;
    int games = 12;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int minutes = 30;
};

bool readNumber(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < low || number > high)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool readArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--games") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 1000, options.games))
                return false;
        } else if (std::strcmp(argv[i], "--jobs") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 256, options.jobs))
                return false;
        } else if (std::strcmp(argv[i], "--minutes") == 0 && hasValue) {
            if (!readNumber(argv[++i], 1, 600, options.minutes))
                return false;
        } else if (std::strcmp(argv[i], "--shipped") == 0) {
            options.shipped = true;
        } else if (argv[i][0] != '-' && options.file.empty()) {
            options.file = argv[i];
        } else {
            return false;
        }
    }
    return options.file.empty() == options.shipped;
}

std::string encode(const PlayedGame& record)
{
    std::ostringstream out;
    out.precision(17);
    out << record.survived << ' ' << record.firstWarning << ' ' << record.firstLoss << ' ' << record.ended;
    return out.str();
}

bool decode(const std::string& text, PlayedGame& record)
{
    std::istringstream in(text);
    return static_cast<bool>(in >> record.survived >> record.firstWarning >> record.firstLoss >> record.ended);
}

/// Plays the games on one level and prints its figures; the exit status they come to.
int playLevel(const fs::path& level, const Options& options)
{
    const auto start = std::chrono::steady_clock::now();
    const int games = options.games;
    const double maxSeconds = options.minutes * 60.0;
    const WorkerPool pool(options.jobs);
    // The strong games are the long ones; started first, they are not left to run alone at the end.
    const GameRun::Player players[] = {GameRun::Player::Strong, GameRun::Player::Weak, GameRun::Player::Idle};
    constexpr int kPlayers = 3;
    const auto answers = pool.run(kPlayers * games, [&](int job) {
        // The plants wander by rand(), which the game never seeds: game 0 wanders as the first
        // game after a start of the program does, and every other game differently.
        std::srand(static_cast<unsigned>(1 + job % games));
        return encode(GameRun::play(level.string(), players[job / games], maxSeconds));
    });

    std::vector<PlayedGame> played[kPlayers];
    int failed = 0;
    for (int job = 0; job < kPlayers * games; ++job) {
        PlayedGame record;
        const auto& answer = answers[static_cast<std::size_t>(job)];
        if (!answer || !decode(*answer, record)) {
            ++failed;
            continue;
        }
        played[job / games].push_back(record);
    }
    std::cout << "level: " << loam::PrintedName::of(level.string()) << "\n";
    Summary::print("idle", played[2], std::cout);
    Summary::print("weak", played[1], std::cout);
    Summary::print("strong", played[0], std::cout);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", wall);
    std::cout << "wall_s: " << text << std::endl;
    if (failed > 0) {
        loam::reportFailure(kTool, std::to_string(failed) + " games ended without an answer");
        return 1;
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    Options options;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (!readArguments(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    // SFML aborts when it cannot reach an X server, and every texture needs one.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        loam::reportFailure(kTool, "no DISPLAY; run it under X or Xvfb");
        return 1;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);

    const loam::GameFolder::Search data = loam::GameFolder::find(loam::GameFolder::executable(argv[0]), "");
    if (!data.found) {
        loam::reportFailure(kTool, loam::GameFolder::notFoundMessage(data));
        return 1;
    }
    loam::GameFolder::set(data.folder);
    std::vector<fs::path> levels;
    std::error_code error;
    if (options.shipped) {
        for (const char* name : loam::ShippedLevels::kFileNames)
            levels.push_back(fs::path(loam::GameFolder::resolve(loam::ShippedLevels::pathOf(name))).lexically_normal());
    } else {
        levels.push_back(fs::absolute(options.file, error).lexically_normal());
    }
    for (const fs::path& level : levels) {
        const loam::LevelChecker::Report check = loam::LevelChecker::check(level, data.folder);
        if (check.status == loam::LevelChecker::Unreadable) {
            loam::LevelChecker::print(check, std::cerr);
            return 2;
        }
        for (const std::string& problem : check.problems)
            loam::reportFailure(kTool, problem);
    }

    // A game that reaches the end screen adds itself to the player's records; these games are
    // not the player's, so they keep their records in a folder of their own, removed at the end.
    char records[] = "/tmp/peaflare-autoplay-XXXXXX";
    if (!mkdtemp(records)) {
        loam::reportFailure(kTool, "cannot make a folder for the games' records in /tmp");
        return 1;
    }
    setenv("XDG_DATA_HOME", records, 1);

    int status = 0;
    for (const fs::path& level : levels)
        status = std::max(status, playLevel(level, options));
    fs::remove_all(records, error);
    return status;
}
