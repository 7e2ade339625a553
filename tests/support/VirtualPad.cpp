/*
 * Drives the game's pad handling through SDL's virtual joysticks. VirtualPad changes the state of
 * one, and TestPads::pump makes SDL notice the change, polls the resulting events and passes them
 * to the game. A button or axis set on a pad therefore has no effect on the game until the next
 * pump or frame.
 */
#include "support/VirtualPad.hpp"

#include "game/Game.hpp"
#include "support/TestSupport.hpp"

#include <chrono>

namespace loam::test {

VirtualPad::VirtualPad(bool mapped)
{
    // The unmapped pad has two axes, three buttons and no hat.
    const int index = mapped ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                   SDL_CONTROLLER_BUTTON_MAX, 0)
                             : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 0);
    if (index >= 0)
        joystick = SDL_JoystickOpen(index);
}

VirtualPad::~VirtualPad()
{
    detach();
}

void VirtualPad::setButton(PadButton button, bool down)
{
    if (joystick)
        SDL_JoystickSetVirtualButton(joystick, static_cast<int>(button), down ? 1 : 0);
}

void VirtualPad::setAxis(PadAxis axis, int value)
{
    if (joystick)
        SDL_JoystickSetVirtualAxis(joystick, static_cast<int>(axis), static_cast<Sint16>(value));
}

std::string VirtualPad::guid() const
{
    // Sixteen bytes as two hex digits each, plus the terminator; without a joystick the text stays
    // empty.
    char text[33] = {};
    if (!joystick)
        return text;
    // SDL's GUID carries a checksum of the pad's name, which mappings leave out.
    SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
    guid.data[2] = guid.data[3] = 0;
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

void VirtualPad::detach()
{
    if (!joystick)
        return;
    // Detaching needs a device index, which can shift as devices come and go, so the lasting
    // instance id is read before closing and then used to find the index.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
}

TestPads::TestPads()
{
    pads.open(std::nullopt);
}

std::size_t TestPads::pump()
{
    // The virtual joystick's changes become events on SDL's next update.
    SDL_JoystickUpdate();
    const std::vector<PadEvent> events = pads.poll();
    Game::handlePadEvents(events);
    return events.size();
}

void TestPads::frame(float deltaTime)
{
    pump();
    runFrames(1, deltaTime);
}

bool TestPads::waitForCount(std::size_t count, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The count is tested before the deadline, so a count already right returns true without
    // running a frame.
    while (pads.count() != count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        frame();
    }
    return true;
}

}
