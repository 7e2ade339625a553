#pragma once

#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "scene/GameObjectManager.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Event.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace loam::test {

/// A copy of the shipped asset tree in a throw-away install (see GameDir):
/// the working directory is its bin/, so "../Engine/Assets" is the copy.
class ShippedAssetsCopy {
public:
    ShippedAssetsCopy()
    {
        std::filesystem::copy(shipped(), assets(), std::filesystem::copy_options::recursive);
    }

    static std::filesystem::path shipped()
    {
        return std::filesystem::path(PEAFLARE_SOURCE_DIR) / "Engine" / "Assets";
    }
    std::filesystem::path assets() const { return dir.root() / "Engine" / "Assets"; }

    /// Every file of the shipped tree, relative to it with '/' separators, sorted.
    static std::vector<std::string> files()
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped())) {
            if (entry.is_regular_file())
                found.push_back(std::filesystem::relative(entry.path(), shipped()).generic_string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    void remove(const std::string& file) const { std::filesystem::remove(assets() / file); }
    void replace(const std::string& file, const std::string& bytes) const
    {
        std::ofstream(assets() / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    void restore(const std::string& file) const
    {
        std::filesystem::copy_file(shipped() / file, assets() / file,
            std::filesystem::copy_options::overwrite_existing);
    }

private:
    GameDir dir;
};

/// Everything the game writes to std::cout, std::cerr and sf::err() while it lives.
class CaptureAllOutput {
public:
    std::string text() const { return out.text() + errors.text() + sfmlErrors.text(); }

private:
    CaptureStream out {std::cout};
    CaptureStream errors {std::cerr};
    CaptureStream sfmlErrors {sf::err()};
};

template <typename State>
bool isCurrent()
{
    return std::dynamic_pointer_cast<State>(GameStateManager::getInstance().getCurrentState()) != nullptr;
}

inline void sendKey(sf::Keyboard::Key key, bool pressed)
{
    sf::Event event {};
    event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    event.key.code = key;
    Game::handleEvent(event);
}

inline void sendButton(sf::Mouse::Button button, bool pressed)
{
    sf::Event event {};
    event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    event.mouseButton.button = button;
    Game::handleEvent(event);
}

/// Ends the game as the play state's own rule does, by leaving 11 plants;
/// a level without a dozen plants cannot end by itself, so it is switched
/// to the end screen directly.
inline void loseTheGarden()
{
    std::vector<std::shared_ptr<GameObject>> plants = GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant);
    if (plants.size() >= 12) {
        for (std::size_t i = 11; i < plants.size(); ++i)
            plants[i]->markForDelete();
        runFrames(1);
    } else {
        GameStateManager::getInstance().setState(StateName::End);
    }
}

/// Resident memory of this process in kB, from /proc/self/statm.
inline long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}
