/*
 * Gives tests a private place to run the game and the means to drive it. A file-wide object points
 * the data and config folders at a temporary folder, and GameDir adds a throw-away install whose
 * bin folder becomes the working directory, so the relative asset paths resolve to fixtures.
 * resetGame brings the shared singletons to a known state, after which runFrames moves the manual
 * clock and the game forward together. Environment and working directory belong to the whole
 * process, so objects changing them must end in reverse order of their making.
 */
#include "support/TestSupport.hpp"

#include <cstdio>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "app/GameState.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "app/PlayerSettings.hpp"
#include "platform/GameFolder.hpp"
#include "platform/TimeSource.hpp"
#include "scene/RenderManager.hpp"
#include "states/ProgramWide.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <stdlib.h>
#else
#include <unistd.h>
#endif

namespace loam::test {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Windows' C library sets and removes variables with one call ("" removes).
int setenv(const char* name, const char* value, int)
{
    return _putenv_s(name, value);
}

int unsetenv(const char* name)
{
    return _putenv_s(name, "");
}

char* mkdtemp(char* pattern)
{
    std::string name(pattern);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tried = name;
        // Overwrites from the start of the placeholder to the end of the name, so the placeholder
        // has to come last.
        for (auto at = tried.rfind("XXXXXX"); at != std::string::npos && at < tried.size(); ++at)
            tried[at] = "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        std::error_code error;
        // create_directory returns false for a folder that already exists, so a name in use leads
        // to another attempt rather than a shared folder.
        if (fs::create_directory(fs::u8path(tried), error)) {
            // The new name is as long as the pattern, so the caller's buffer fits it and keeps its
            // own terminator.
            tried.copy(pattern, tried.size());
            return pattern;
        }
    }
    return nullptr;
}

FILE* popen(const char* command, const char* mode)
{
    return _popen(command, mode);
}
#endif

/// Every run of the tests keeps the player's records and settings in a
/// fresh folder of its own, never in the real home; so do the game binaries
/// it starts.
class PrivateDataHome {
public:
    PrivateDataHome()
    {
        std::string pattern = (fs::temp_directory_path() / "peaflare-data-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a data folder for the tests");
        folder = pattern;
        // Child processes inherit these variables, which is how started game binaries get the same
        // folders.
        setenv("XDG_DATA_HOME", (folder / "data").string().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").string().c_str(), 1);
    }
    ~PrivateDataHome()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

private:
    fs::path folder;
};

// Built during static initialisation, so no test has to ask for it; a throw from its constructor
// there ends the program.
const PrivateDataHome privateDataHome;

}

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value)
    : name(std::move(name))
{
    // The parameter was moved from, hence this->name for the member. The old value is copied
    // before the change, because setting the variable may invalidate the pointer getenv returned.
    if (const char* const old = std::getenv(this->name.c_str()))
        previous = old;
    if (value)
        setenv(this->name.c_str(), value, 1);
    else
        unsetenv(this->name.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    // An empty optional means the variable was unset, which differs from having been set to an
    // empty string.
    if (previous)
        setenv(name.c_str(), previous->c_str(), 1);
    else
        unsetenv(name.c_str());
}

GameDir::GameDir()
{
    std::random_device seed;
    const fs::path base = fs::temp_directory_path();
    do {
        rootPath = base / ("peaflare-test-" + std::to_string(seed()));
    } while (fs::exists(rootPath));
    fs::create_directories(rootPath / "bin");
    fs::create_directories(rootPath / "Engine" / "Assets");
    previousWorkDir = fs::current_path();
    fs::current_path(rootPath / "bin");
}

GameDir::~GameDir()
{
    std::error_code ignored;
    // Leaves the folder before deleting it, since some systems refuse to remove a working
    // directory. Errors are swallowed because a destructor must not throw.
    fs::current_path(previousWorkDir, ignored);
    fs::remove_all(rootPath, ignored);
}

fs::path GameDir::assetFile(const std::string& name) const
{
    const fs::path file = rootPath / "Engine" / "Assets" / name;
    fs::create_directories(file.parent_path());
    return file;
}

std::string GameDir::addImage(const std::string& name, unsigned width, unsigned height, sf::Color color) const
{
    sf::Image image;
    image.create(width, height, color);
    if (!image.saveToFile(assetFile(name).string()))
        throw std::runtime_error("cannot write fixture image " + name);
    return GameFolder::asset(name);
}

std::string GameDir::addSound(const std::string& name, float seconds) const
{
    const unsigned rate = 22050;
    // Half a second at 22050 samples a second makes 11025 samples.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(8000 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
    sf::SoundBuffer buffer;
    const fs::path target = assetFile(name);
    // SFML picks the sound format from the file extension, so the tone is saved as .wav first and
    // then renamed to whatever name the test wants. assetFile has already made the target's
    // folder, which the rename needs.
    const fs::path wav = rootPath / "fixture-sound.wav";
    if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, rate) || !buffer.saveToFile(wav.string()))
        throw std::runtime_error("cannot write fixture sound " + name);
    fs::rename(wav, target);
    return GameFolder::asset(name);
}

std::string GameDir::addFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream(assetFile(name), std::ios::binary) << bytes;
    return GameFolder::asset(name);
}

std::shared_ptr<sf::Texture> solidTexture(unsigned width, unsigned height, sf::Color color)
{
    sf::Image image;
    image.create(width, height, color);
    auto texture = std::make_shared<sf::Texture>();
    texture->loadFromImage(image);
    return texture;
}

void resetGame()
{
    TimeSource::useManual();
    TimeSource::releasePlay();
    GameStateManager::getInstance().reset();
    GameState::clearRegistries();
    InputManager::getInstance().clearBindings();
    InputManager::getInstance().releaseAll();
    InputManager::getInstance().forgetPresses();
    resetProgramWide();
    PlayerSettings::getInstance().reset();
}

sf::RenderWindow& openGameWindow()
{
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    // A window already open is kept as it is, so tests can share one.
    if (!window.isOpen()) {
        window.create(sf::VideoMode(1920, 1080, 32), "Peaflare", sf::Style::None);
        InputManager::getInstance().setWindow(window);
    }
    return window;
}

ProgramResult runProgram(const std::string& command)
{
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // The result still holds status -1 and no output here.
    if (!pipe)
        return result;
    char buffer[256];
    // Lines longer than 255 characters arrive in pieces and are joined by the appending. Standard
    // error is not collected unless the command redirects it.
    while (fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
#ifdef _WIN32
    result.status = _pclose(pipe);
#else
    const int raw = pclose(pipe);
    // An exit with 2 gives 2, while an end by signal 11 gives 139, as shells report it.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
#endif
    return result;
}

void runFrames(int count, float deltaTime)
{
    for (int frame = 0; frame < count; ++frame) {
        // The clock moves before the step, so code reading the time within a frame sees that
        // frame's time.
        TimeSource::advance(sf::seconds(deltaTime));
        Game::step(deltaTime);
    }
}

}
