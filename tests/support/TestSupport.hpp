#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace loam::test {

/// Collects what is written to a stream (std::cout, std::cerr or sf::err())
/// while it lives.
class CaptureStream {
public:
    explicit CaptureStream(std::ostream& stream)
        : stream(stream)
        , previous(stream.rdbuf(captured.rdbuf()))
    {
    }
    ~CaptureStream() { stream.rdbuf(previous); }
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    std::string text() const { return captured.str(); }

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* previous;
};

/// Sets an environment variable (unsets it for a null value) while it
/// lives, and puts back what was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

/// Runs `work` on a thread of its own and returns its result, or none when
/// it has not finished within `deadline`. The thread is then left behind, so
/// that a hang fails the test instead of stopping the run; `work` must hold
/// copies of whatever it uses.
template <typename Result>
std::optional<Result> finishedWithin(std::function<Result()> work, std::chrono::seconds deadline = std::chrono::seconds(30))
{
    std::packaged_task<Result()> task(std::move(work));
    std::future<Result> result = task.get_future();
    std::thread(std::move(task)).detach();
    if (result.wait_for(deadline) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

/// A throw-away install of the game: a fresh temp folder holding bin/, which
/// is the working directory while the object lives, and Engine/Assets/ beside
/// it, so the game's "../Engine/Assets/..." paths land in files the test made.
/// Everything is removed again at the end.
class GameDir {
public:
    GameDir();
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    /// Writes a one-colour PNG under Engine/Assets/ and returns the path the
    /// game would use for it ("../Engine/Assets/" + name).
    std::string addImage(const std::string& name, unsigned width, unsigned height, sf::Color color) const;
    /// Writes a short mono tone (WAV data, whatever the name says) under
    /// Engine/Assets/ and returns the game's path for it.
    std::string addSound(const std::string& name, float seconds = 0.5f) const;
    /// Writes arbitrary bytes under Engine/Assets/ and returns the game's path.
    std::string addFile(const std::string& name, const std::string& bytes) const;

    const std::filesystem::path& root() const { return rootPath; }

private:
    std::filesystem::path assetFile(const std::string& name) const;

    std::filesystem::path rootPath;
    std::filesystem::path previousWorkDir;
};

/// Empties every registry and state table, puts the program-wide values back (the walk grid
/// among them), releases all input and clears the bindings, puts the player settings back to
/// their defaults without a file, and switches the time source to the manual clock with play
/// time running.
void resetGame();

/// A texture of one colour, held only by the handle returned.
std::shared_ptr<sf::Texture> solidTexture(unsigned width, unsigned height, sf::Color color);

/// Opens the render manager's window (1920 x 1080, undecorated) if it is not
/// open, as the game does at start; needs a display.
sf::RenderWindow& openGameWindow();

/// Runs frames of 1/60 s of simulated time through Game::step, as the frame loop does.
void runFrames(int count, float deltaTime = 1.f / 60.f);

struct ProgramResult {
    /// The exit status, 128 + the signal when a signal ended it, -1 when it could not be started.
    int status = -1;
    std::string output;
};

/// Runs a shell command line and collects its standard output.
ProgramResult runProgram(const std::string& command);

}
