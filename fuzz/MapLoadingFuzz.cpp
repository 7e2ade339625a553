// Bytes as the level: written as game.tmj into a copy of a small asset tree
// whose pictures stand in for the shipped ones (it has no sounds), then the
// play state on it: its init with the whole loading sequence and the object
// factory, a few frames with every action held now and then (short frames,
// then long stalls so timers run out), a draw, and its exit. Needs an X
// display for the GL context that textures live in.

#include "FuzzSupport.hpp"

#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "level/MapLoader.hpp"
#include "physics/WalkGrid.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "states/PlayState.hpp"
#include "states/ProgramWide.hpp"

#include <SFML/Graphics/Image.hpp>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#ifndef PEAFLARE_SOURCE_DIR
#error "PEAFLARE_SOURCE_DIR must name the source tree"
#endif

namespace {

namespace fs = std::filesystem;
using namespace loam;

const char* const kSeedPictures[] = {
    "Tiled/tiles.png", "Tiled/props.png", "Farmer.png", "Cow.png", "Plant.png",
    "Thornpop/Sanity.png", "Thornpop/WaterIcon.png", "Thornpop/HeartIcon.png",
};

/// Stand-ins for every picture the shipped tree holds, as large as the
/// original up to 512 pixels a side, and the external tilesets themselves.
void mirrorShippedAssets(const fs::path& assets)
{
    const fs::path shipped = fs::path(PEAFLARE_SOURCE_DIR) / "Engine" / "Assets";
    std::error_code error;
    if (!fs::is_directory(shipped, error))
        return;
    for (const auto& entry : fs::recursive_directory_iterator(shipped, error)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), shipped);
        const std::string extension = entry.path().extension().string();
        if (extension == ".png") {
            sf::Image original;
            unsigned width = 64, height = 64;
            if (original.loadFromFile(entry.path().string())) {
                width = std::clamp(original.getSize().x, 1u, 512u);
                height = std::clamp(original.getSize().y, 1u, 512u);
            }
            fuzz::writeImage(assets / relative, width, height);
        } else if ((extension == ".tsj" || extension == ".json" || extension == ".tj") && relative.filename() != "game.tmj") {
            fs::create_directories((assets / relative).parent_path());
            fs::copy_file(entry.path(), assets / relative, fs::copy_options::overwrite_existing, error);
        }
    }
}

fs::path prepareGameTree()
{
    const fs::path root = fuzz::makeScratchDir("peaflare-fuzz-level");
    const fs::path assets = root / "Engine" / "Assets";
    for (const char* picture : kSeedPictures)
        fuzz::writeImage(assets / picture, 128, 128);
    fuzz::writeFile(assets / "Tiled" / "tiles.tsj",
                    R"({"type":"tileset","name":"props","image":"props.png","tilecount":64,)"
                    R"("tilewidth":16,"tileheight":16,"columns":8,"imagewidth":128,"imageheight":128})");
    mirrorShippedAssets(assets);
    fs::create_directories(root / "bin");
    fs::current_path(root / "bin");
    return assets / "Tiled" / "game.tmj";
}

/// Mesa unloads its driver at exit, before LeakSanitizer looks, and the
/// driver's own allocations then show up under no library name that the
/// suppressions could match. Pinning it keeps the name on the stack.
void pinGlDriver()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

/// Holds a different mix of the game's keys and the mouse button each frame.
void holdInputs(int frame)
{
    InputManager& input = InputManager::getInstance();
    input.setKeyDown(sf::Keyboard::W, frame % 4 == 1);
    input.setKeyDown(sf::Keyboard::D, frame % 3 == 0);
    input.setKeyDown(sf::Keyboard::S, frame % 5 == 2);
    input.setKeyDown(sf::Keyboard::A, frame == 7);
    input.setKeyDown(sf::Keyboard::Space, frame % 2 == 0);
    input.setKeyDown(sf::Keyboard::E, frame % 3 == 1);
    input.setMouseDown(sf::Mouse::Left, frame % 4 == 3 || frame == 8);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceDiagnostics();
    TimeSource::useManual();
    Game::bindActions();
    RenderManager::getInstance().getWindow().create(sf::VideoMode(480, 270), "peaflare-fuzz", sf::Style::None);
    pinGlDriver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path level = prepareGameTree();
    fuzz::writeFile(level, fuzz::asText(data, size));

    resetProgramWide();
    PlayState play;
    play.init();
    PEAFLARE_FUZZ_CHECK(GameObjectManager::getInstance().getGameObject("map") != nullptr);
    PEAFLARE_FUZZ_CHECK(WalkGrid.size() <= static_cast<std::size_t>(MapLoader::kLargestMapSide));
    for (const auto& row : WalkGrid)
        PEAFLARE_FUZZ_CHECK(row.size() <= static_cast<std::size_t>(MapLoader::kLargestMapSide));

    for (int frame = 0; frame < 9; ++frame) {
        const float deltaTime = frame < 6 ? 1.f / 60.f : 4.f;
        holdInputs(frame);
        TimeSource::advance(sf::seconds(deltaTime));
        play.update(deltaTime);
    }
    play.draw();
    play.exit();
    InputManager::getInstance().releaseAll();
    PEAFLARE_FUZZ_CHECK(GameObjectManager::getInstance().getGameObjects().empty());
    return 0;
}
