#include "CpuRun.hpp"

#include "ResidentMemory.hpp"
#include "Route.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "platform/FramePacer.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "states/LevelChoice.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace loam::bench {
namespace {

constexpr int kCycles = 5;
// Play and the floor take turns this many times each, so a change in the machine's load
// falls on both alike.
constexpr int kFloorRounds = 3;
// The world's part the play camera shows, rounded up to whole pixels.
constexpr unsigned kWorldWidth = 404;
constexpr unsigned kWorldHeight = 227;

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// CPU time of the whole process, every thread, user and system.
double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

struct Phase {
    double cpuPercent = 0.0;
    double frameCpuMs = 0.0;
    double intervalP50Ms = 0.0;
    double intervalP99Ms = 0.0;
    std::size_t frames = 0;
};

/// Runs the frame loop for `seconds`; in play the farmer walks his round by the clock, so paced
/// and unpaced runs walk the same way. False when the window closed.
bool runFor(Game& game, double seconds, bool farmer, Phase* phase)
{
    InputManager::getInstance().releaseAll();
    const double start = wallSeconds();
    const double cpuStart = processCpuSeconds();
    std::vector<double> intervals;
    double last = start;
    for (double now = start; now - start < seconds; now = wallSeconds()) {
        if (farmer)
            Route::apply(static_cast<int>((now - start) * Route::kFramesPerSecond));
        if (!game.runFrame())
            return false;
        const double end = wallSeconds();
        intervals.push_back((end - last) * 1000.0);
        last = end;
    }
    InputManager::getInstance().releaseAll();
    if (phase) {
        const double cpu = processCpuSeconds() - cpuStart;
        phase->cpuPercent = 100.0 * cpu / (wallSeconds() - start);
        phase->frameCpuMs = intervals.empty() ? 0.0 : 1000.0 * cpu / static_cast<double>(intervals.size());
        phase->intervalP50Ms = percentile(intervals, 0.50);
        phase->intervalP99Ms = percentile(intervals, 0.99);
        phase->frames = intervals.size();
    }
    return true;
}

void print(const char* name, double paced, double unpaced, int decimals, const char* suffix)
{
    std::printf("%s%s: %.*f\n%s_unpaced%s: %.*f\n", name, suffix, decimals, paced, name, suffix, decimals, unpaced);
}

bool enter(const std::string& state)
{
    GameStateManager::getInstance().setState(state);
    return GameStateManager::getInstance().getCurrentState() != nullptr;
}

/// The run itself, in a game of its own; `suffix` ends every figure's name. Without `cycles`
/// only the start screen and play are measured, and not the memory.
int measure(double phaseSeconds, const char* suffix, bool cycles)
{
    Game game;
    if (!game.init())
        return 1;
    // The same level on every machine, whatever its player played last.
    LevelChoice::getInstance().chooseFile("");
    if (!GameObjectManager::getInstance().getGameObject("Startscreen")) {
        std::cerr << "peaflare-bench: the start screen did not load" << std::endl;
        return 1;
    }
    Phase menu[2];
    Phase play[2];
    double firstMenuMb = 0.0;
    // A tenth of a phase for each screen of a cycle: a cycle is about the state changes.
    const double cycleScreenSeconds = phaseSeconds / 10.0;
    bool open = true;
    for (int unpaced = 0; unpaced < 2 && open; ++unpaced) {
        game.setPaced(unpaced == 0);
        open = enter(StateName::Menu) && runFor(game, phaseSeconds, false, &menu[unpaced]);
        if (unpaced == 0)
            firstMenuMb = ResidentMemory::megabytes();
        open = open && enter(StateName::Play) && runFor(game, phaseSeconds, true, &play[unpaced]);
    }
    game.setPaced(true);
    for (int cycle = 0; cycle < (cycles ? kCycles : 0) && open; ++cycle) {
        for (const std::string state : {StateName::Menu, StateName::Play, StateName::End})
            open = open && enter(state) && runFor(game, cycleScreenSeconds, state == StateName::Play, nullptr);
    }
    open = open && enter(StateName::Menu) && runFor(game, cycleScreenSeconds, false, nullptr);
    if (!open) {
        std::cerr << "peaflare-bench: the game window closed during the run" << std::endl;
        return 1;
    }
    const double afterCyclesMb = ResidentMemory::megabytes();

    print("menu_cpu_pct", menu[0].cpuPercent, menu[1].cpuPercent, 1, suffix);
    print("play_cpu_pct", play[0].cpuPercent, play[1].cpuPercent, 1, suffix);
    print("play_frame_cpu_ms", play[0].frameCpuMs, play[1].frameCpuMs, 2, suffix);
    print("frame_interval_p50_ms", play[0].intervalP50Ms, play[1].intervalP50Ms, 2, suffix);
    print("frame_interval_p99_ms", play[0].intervalP99Ms, play[1].intervalP99Ms, 2, suffix);
    if (cycles)
        std::printf("rss_first_menu_mb: %.1f\nrss_after_cycles_mb: %.1f\n", firstMenuMb, afterCyclesMb);
    std::fflush(stdout);

    GameStateManager::getInstance().shutdown();
    RenderManager::getInstance().getWindow().close();
    return 0;
}

/// CPU and wall seconds of some phases, added up, and each phase's 99th percentile of frame intervals.
struct Spent {
    double cpu = 0.0;
    double wall = 0.0;
    std::size_t frames = 0;
    std::vector<double> intervalP99Ms;

    double percent() const { return wall > 0.0 ? 100.0 * cpu / wall : 0.0; }
    /// A cheaper run that kept fewer frames would compare nothing.
    double framesPerSecond() const { return wall > 0.0 ? static_cast<double>(frames) / wall : 0.0; }
    double worstP99() const
    {
        return intervalP99Ms.empty() ? 0.0 : *std::max_element(intervalP99Ms.begin(), intervalP99Ms.end());
    }
};

/// One world-size picture of many colours, so that sampling it costs what sampling tiles does.
sf::Image floorPicture()
{
    sf::Image image;
    image.create(kWorldWidth, kWorldHeight);
    for (unsigned y = 0; y < kWorldHeight; ++y) {
        for (unsigned x = 0; x < kWorldWidth; ++x)
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 7), static_cast<sf::Uint8>(y * 13),
                                          static_cast<sf::Uint8>((x ^ y) * 5)));
    }
    return image;
}

/// What the cheapest program showing this world pays: the picture magnified to the window, as
/// the game fits its world (the whole window at the design's shape, with bars at any other),
/// cleared and presented each frame, paced to the display as the game paces. False when the
/// window closed.
bool drawFloorFor(double seconds, const sf::Texture& picture, Spent& spent)
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    const sf::Sprite sprite(picture);
    const sf::View shown = window.getView();
    const sf::View world(sf::FloatRect(0.f, 0.f, static_cast<float>(picture.getSize().x),
        static_cast<float>(picture.getSize().y)));
    window.setView(DesignSpace::fittedView(world, window.getSize()));
    FramePacer pacer;
    std::vector<double> intervals;
    const double start = wallSeconds();
    const double cpuStart = processCpuSeconds();
    double last = start;
    for (double now = start; now - start < seconds && window.isOpen(); now = wallSeconds()) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        window.clear(sf::Color::Black);
        window.draw(sprite);
        window.display();
        sf::sleep(pacer.endFrame(true));
        const double end = wallSeconds();
        intervals.push_back((end - last) * 1000.0);
        last = end;
    }
    spent.cpu += processCpuSeconds() - cpuStart;
    spent.wall += wallSeconds() - start;
    spent.intervalP99Ms.push_back(percentile(intervals, 0.99));
    spent.frames += intervals.size();
    window.setView(shown);
    return window.isOpen();
}

/// Play from a fresh start of the level; its load is left out, since the floor has none.
bool playFor(Game& game, double seconds, Spent& spent)
{
    if (!enter(StateName::Play))
        return false;
    const double start = wallSeconds();
    const double cpuStart = processCpuSeconds();
    Phase phase;
    if (!runFor(game, seconds, true, &phase))
        return false;
    spent.cpu += processCpuSeconds() - cpuStart;
    spent.wall += wallSeconds() - start;
    spent.intervalP99Ms.push_back(phase.intervalP99Ms);
    spent.frames += phase.frames;
    return true;
}

}

int CpuRun::run(double phaseSeconds, bool threadsLimited)
{
    // llvmpipe reads LP_NUM_THREADS once, at the process's first context: the run with its own
    // default, one worker a core, is a child made before any context, and it is over before
    // this process measures, so the two never share the machine.
    if (threadsLimited) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            unsetenv("LP_NUM_THREADS");
            return measure(phaseSeconds, "_default_threads", false);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "peaflare-bench: the run with the renderer's default threads failed" << std::endl;
            return 1;
        }
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer_threads: %s\n", threads && *threads ? threads : "0");
    return measure(phaseSeconds, "", true);
}

}

namespace loam::bench {

int CpuRun::runAgainstFloor(double phaseSeconds, const std::string& level)
{
    Game game;
    if (!game.init())
        return 1;
    LevelChoice::getInstance().chooseFile(level);
    sf::Texture picture;
    if (!picture.loadFromImage(floorPicture())) {
        std::cerr << "peaflare-bench: could not make the floor's picture" << std::endl;
        return 1;
    }
    Spent play;
    Spent floor;
    // The window's first events (its focus among them, whose loss pauses play) go to the start screen.
    bool open = enter(StateName::Menu) && runFor(game, 1.0, false, nullptr);
    for (int round = 0; round < kFloorRounds && open; ++round) {
        // Each goes first as often as the other.
        const bool playFirst = round % 2 == 0;
        for (int turn = 0; turn < 2 && open; ++turn) {
            if ((turn == 0) == playFirst)
                open = playFor(game, phaseSeconds, play);
            else
                open = drawFloorFor(phaseSeconds, picture, floor);
        }
    }
    if (!open) {
        std::cerr << "peaflare-bench: the game window closed during the run" << std::endl;
        return 1;
    }
    const sf::Vector2u size = RenderManager::getInstance().getWindow().getSize();
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer_threads: %s\n", threads && *threads ? threads : "0");
    std::printf("window_width: %u\nwindow_height: %u\n", size.x, size.y);
    std::printf("play_cpu_pct: %.1f\nfloor_cpu_pct: %.1f\n", play.percent(), floor.percent());
    std::printf("play_vs_floor: %.3f\n", floor.percent() > 0.0 ? play.percent() / floor.percent() : 0.0);
    std::printf("play_fps: %.1f\nfloor_fps: %.1f\n", play.framesPerSecond(), floor.framesPerSecond());
    std::printf("play_frame_interval_p99_ms: %.2f\nfloor_frame_interval_p99_ms: %.2f\n", play.worstP99(),
        floor.worstP99());
    std::fflush(stdout);

    GameStateManager::getInstance().shutdown();
    RenderManager::getInstance().getWindow().close();
    return 0;
}

}
