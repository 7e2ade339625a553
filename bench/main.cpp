// peaflare-bench: plays the shipped level under the manual clock with a scripted farmer and
// prints one "name: value" line per figure. On every second frame the layer pass is run four
// times, in turns: the game's own, with the tile layers drawn the two reference ways, and without
// them, so all are measured in the same run on the same stretch of the walk and the tiles' own
// share shows. The other frames are drawn the game's way only and give the whole-frame time. By
// default the farmer walks his round once.
// Usage: peaflare-bench [--frames N] [--game-only] [--level FILE]; --game-only leaves the
// reference passes out, for running under a profiler; --level plays FILE instead, unchecked, with
// the same round (a map that keeps the shipped level in its top-left corner; bench/herd.py makes
// levels of many cows), where the resident memory before and after its load tells what its
// objects cost.
// peaflare-bench --cpu [--seconds S] runs the real game instead, with its own clock, and prints
// what the whole process costs on the start screen and in play, paced and unpaced, with the
// software renderer's threads as the game sets them and as the renderer would have them (CpuRun).
// peaflare-bench --floor [--seconds S] [--level FILE] plays in turns with a program that only shows
// one world-size picture on the same window, and prints play's whole-process CPU as a ratio to it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include "CpuRun.hpp"
#include "OneArrayLayerCmp.hpp"
#include "PerTileLayerCmp.hpp"
#include "ResidentMemory.hpp"
#include "Route.hpp"
#include "TimedPlayState.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "platform/GameFolder.hpp"
#include "platform/GraphicsDriver.hpp"
#include "platform/ReportFailure.hpp"
#include "platform/TimeSource.hpp"
#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "scene/TileLayerCmp.hpp"
#include "states/LevelChoice.hpp"

namespace {

using namespace loam;

// The reference passes cost far more than the game's; sampling every second frame keeps a
// whole round well under a minute.
constexpr int kReferenceEvery = 2;
constexpr float kFrameSeconds = 1.f / 60.f;

double threadCpuMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double wallMicroseconds()
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    return values[middle];
}

/// One way of drawing the tile layers, and what its layer passes cost.
struct Variant {
    std::shared_ptr<GameObject> owner;
    std::vector<std::shared_ptr<IRenderComponent>> layers;
    std::vector<double> drawCpu;
    std::uint64_t mostDrawCalls = 0;
    std::uint64_t mostTileDrawCalls = 0;
};

/// Clears, runs one layer pass and presents it, as a state's draw does; records the pass if asked.
void drawFrame(sf::RenderWindow& window, Variant& variant, bool record)
{
    window.clear(sf::Color(0, 0, 0, 255));
    DrawStats::reset();
    const double start = threadCpuMicroseconds();
    RenderManager::getInstance().draw();
    if (record)
        variant.drawCpu.push_back(threadCpuMicroseconds() - start);
    variant.mostDrawCalls = std::max(variant.mostDrawCalls, DrawStats::getDrawCalls());
    variant.mostTileDrawCalls = std::max(variant.mostTileDrawCalls, DrawStats::getTileDrawCalls());
    window.display();
}

void print(const char* name, double value, int decimals)
{
    std::printf("%s: %.*f\n", name, decimals, value);
}

struct BenchOptions {
    int frames = 0;
    bool gameOnly = false;
    bool cpu = false;
    bool floor = false;
    double seconds = 10.0;
    std::string level;
};

bool readArguments(int argc, char** argv, BenchOptions& options)
{
    int& frames = options.frames;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--game-only") == 0) {
            options.gameOnly = true;
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            options.level = argv[++i];
        } else if (std::strcmp(argv[i], "--cpu") == 0) {
            options.cpu = true;
        } else if (std::strcmp(argv[i], "--floor") == 0) {
            options.floor = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const double value = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(value >= 0.1 && value <= 3600.0))
                return false;
            options.seconds = value;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 1 || value > 1000000)
                return false;
            frames = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return true;
}

}

int main(int argc, char** argv)
{
    const bool threadsLimited = GraphicsDriver::limitSoftwareThreads();
    const int oneRound = bench::Route::roundFrames();
    BenchOptions options;
    options.frames = oneRound;
    if (!readArguments(argc, argv, options)) {
        std::cerr << "usage: peaflare-bench [--frames N] [--game-only] [--level FILE]   (N from 1 to 1000000, default "
                  << oneRound << ", one round)\n"
                  << "       peaflare-bench --cpu [--seconds S]   (each phase S seconds, 0.1 to 3600, default 10)\n"
                  << "       peaflare-bench --floor [--seconds S] [--level FILE]" << std::endl;
        return 2;
    }
    const int frames = options.frames;
    const bool gameOnly = options.gameOnly;
    // SFML aborts when it cannot reach an X server.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        loam::reportFailure("peaflare-bench", "no DISPLAY; run it under X or Xvfb");
        return 1;
    }
    const GameFolder::Search data = GameFolder::find(GameFolder::executable(argv[0]), "");
    if (!data.found) {
        loam::reportFailure("peaflare-bench", GameFolder::notFoundMessage(data));
        return 1;
    }
    GameFolder::set(data.folder);
    // The sounds play as in the game, into a silent device unless one was chosen.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (options.floor)
        return bench::CpuRun::runAgainstFloor(options.seconds, options.level);
    if (options.cpu)
        return bench::CpuRun::run(options.seconds, threadsLimited);

    TimeSource::useManual();
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.create(sf::VideoMode(1920, 1080, 32), "Peaflare", sf::Style::None);
    if (!window.isOpen()) {
        loam::reportFailure("peaflare-bench", "could not open a 1920x1080 window; is a display available?");
        return 1;
    }
    window.setVerticalSyncEnabled(false);
    InputManager::getInstance().setWindow(window);
    Game::bindActions();

    GameStateManager& states = GameStateManager::getInstance();
    const auto play = std::make_shared<bench::TimedPlayState>();
    Game::registerStates(play);
    LevelChoice::getInstance().chooseFile(options.level);
    const double windowMb = bench::ResidentMemory::megabytes();
    states.setState(StateName::Play);
    const double loadedMb = bench::ResidentMemory::megabytes();

    const auto map = GameObjectManager::getInstance().getGameObject("map");
    if (!map) {
        loam::reportFailure("peaflare-bench", "the level did not load");
        return 1;
    }

    // The reference ways draw from the same tile layers, in the same draw layers, right after
    // the game's own components; only one of the three owners is active in a pass.
    Variant game;
    game.owner = map;
    Variant perTile;
    perTile.owner = std::make_shared<GameObject>("bench-pertile");
    Variant oneArray;
    oneArray.owner = std::make_shared<GameObject>("bench-onearray");
    Variant noTiles;
    noTiles.owner = std::make_shared<GameObject>("bench-notiles");
    RenderManager& render = RenderManager::getInstance();
    bool vertexBuffers = false;
    for (const auto& component : map->getComponents()) {
        const auto layer = std::dynamic_pointer_cast<TileLayerCmp>(component);
        if (!layer || layer->getData().tiles.empty())
            continue;
        vertexBuffers = vertexBuffers || layer->usesVertexBuffer();
        perTile.layers.push_back(std::make_shared<bench::PerTileLayerCmp>(*perTile.owner, layer));
        render.addToLayer(layer->getData().name, perTile.layers.back());
        oneArray.layers.push_back(std::make_shared<bench::OneArrayLayerCmp>(*oneArray.owner, *layer));
        render.addToLayer(layer->getData().name, oneArray.layers.back());
    }
    // Without tiles every figure would compare nothing with nothing.
    if (perTile.layers.empty()) {
        loam::reportFailure("peaflare-bench", "the shipped level has no tiles to draw");
        return 1;
    }
    perTile.owner->setActive(false);
    oneArray.owner->setActive(false);

    Variant* const variants[] = {&game, &perTile, &oneArray, &noTiles};
    std::vector<double> updates;
    std::vector<double> wholeFrames;
    int played = 0;
    for (; played < frames; ++played) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        bench::Route::apply(played);
        TimeSource::advance(sf::seconds(kFrameSeconds));

        const double frameStart = wallMicroseconds();
        play->update(kFrameSeconds);
        const double updateEnd = wallMicroseconds();
        if (states.getCurrentState() != play) {
            loam::reportFailure("peaflare-bench", "the game ended after " + std::to_string(played + 1) + " frames");
            break;
        }
        updates.push_back(updateEnd - frameStart);
        const bool sampled = !gameOnly && played % kReferenceEvery == 0;
        if (!sampled) {
            drawFrame(window, game, gameOnly);
            wholeFrames.push_back(wallMicroseconds() - frameStart);
            continue;
        }
        // The pass right after the update runs cheaper (the renderer has had time to finish the
        // last frame); the starting pass turns with each sample, so every way of drawing takes
        // every place equally often.
        const std::size_t first = static_cast<std::size_t>(played / kReferenceEvery) % std::size(variants);
        for (std::size_t i = 0; i < std::size(variants); ++i) {
            Variant& variant = *variants[(first + i) % std::size(variants)];
            map->setActive(&variant == &game);
            variant.owner->setActive(true);
            drawFrame(window, variant, true);
            if (&variant != &game)
                variant.owner->setActive(false);
        }
        map->setActive(true);
    }

    const double drawCpu = median(game.drawCpu);
    const double perTileCpu = median(perTile.drawCpu);
    const double oneArrayCpu = median(oneArray.drawCpu);
    const double noTilesCpu = median(noTiles.drawCpu);
    const auto ratio = [](double reference, double ours) { return ours > 0.0 ? reference / ours : 0.0; };
    print("frames", static_cast<double>(updates.size()), 0);
    print("load_ms", play->getInitMilliseconds(), 1);
    print("update_us", median(updates), 1);
    print("draw_cpu_us", drawCpu, 1);
    print("frame_ms", median(wholeFrames) / 1000.0, 2);
    print("draw_calls", static_cast<double>(game.mostDrawCalls), 0);
    print("tile_draw_calls", static_cast<double>(game.mostTileDrawCalls), 0);
    if (!gameOnly) {
        print("pertile_draw_cpu_us", perTileCpu, 1);
        print("pertile_draw_calls", static_cast<double>(perTile.mostDrawCalls), 0);
        print("onearray_draw_cpu_us", oneArrayCpu, 1);
        print("onearray_draw_calls", static_cast<double>(oneArray.mostDrawCalls), 0);
        print("speedup_vs_pertile", ratio(perTileCpu, drawCpu), 2);
        print("speedup_vs_onearray", ratio(oneArrayCpu, drawCpu), 2);
        // The same ratios for the tile layers' own part of the pass.
        print("notiles_draw_cpu_us", noTilesCpu, 1);
        print("tiles_speedup_vs_pertile", ratio(perTileCpu - noTilesCpu, drawCpu - noTilesCpu), 2);
        print("tiles_speedup_vs_onearray", ratio(oneArrayCpu - noTilesCpu, drawCpu - noTilesCpu), 2);
        // The most any way of drawing the tiles could reach against one sprite per tile: the
        // ratio if the tile layers cost nothing at all.
        print("speedup_ceiling_vs_pertile", ratio(perTileCpu, noTilesCpu), 2);
    }
    print("tile_vertex_buffers", vertexBuffers ? 1.0 : 0.0, 0);
    print("rss_window_mb", windowMb, 1);
    print("rss_loaded_mb", loadedMb, 1);
    print("rss_played_mb", bench::ResidentMemory::megabytes(), 1);
    std::fflush(stdout);

    states.shutdown();
    window.close();
    return 0;
}
