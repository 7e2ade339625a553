#pragma once

#include "platform/Gamepads.hpp"
#include "platform/PadEvent.hpp"

#include <SDL.h>

#include <string>

namespace loam::test {

/// SDL's virtual joystick standing in for a pad, since test machines have
/// none. Attached with SDL's standard controller layout (buttons and axes
/// numbered as PadButton and PadAxis) unless `mapped` is false.
class VirtualPad {
public:
    explicit VirtualPad(bool mapped = true);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool isAttached() const { return joystick != nullptr; }
    void setButton(PadButton button, bool down);
    void setAxis(PadAxis axis, int value);
    /// SDL's GUID of it, as a mapping line names it: the same for every
    /// virtual pad of one kind.
    std::string guid() const;
    /// Unplugs it; the destructor does too if this has not.
    void detach();

private:
    SDL_Joystick* joystick = nullptr;
};

/// The game's pads opened for a test, their events handed to the game as the
/// frame loop does; SDL is shared, so one of these at a time.
class TestPads {
public:
    TestPads();
    ~TestPads() { pads.close(); }
    bool isOpen() const { return pads.isOpen(); }
    /// Polls the pads and hands their events to Game::handlePadEvents; returns how many there were.
    std::size_t pump();
    /// Pumps, then runs one frame.
    void frame(float deltaTime = 1.f / 60.f);
    /// Runs frames until `count` pads are open, for at most `seconds` of real
    /// time: SDL tells of a plug or an unplug in its own time. Returns whether they are.
    bool waitForCount(std::size_t count, double seconds = 30.0);
    Gamepads pads;
};

}
