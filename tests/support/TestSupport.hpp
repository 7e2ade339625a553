#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <iostream>
#include <sstream>
#include <string>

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

/// Empties every registry and state table, releases all input and clears the
/// bindings, and switches the time source to the manual clock.
void resetGame();

/// Opens the render manager's window (1920 x 1080, undecorated) if it is not
/// open, as the game does at start; needs a display.
sf::RenderWindow& openGameWindow();

/// Runs frames of 1/60 s of simulated time through Game::step, as the frame loop does.
void runFrames(int count, float deltaTime = 1.f / 60.f);

}
