#include "platform/Gamepads.hpp"

#include "platform/HomeFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"

#include <SDL.h>

#include <system_error>

namespace loam {

static_assert(static_cast<int>(PadButton::South) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY);

namespace {

SDL_GameController* asController(void* handle) { return static_cast<SDL_GameController*>(handle); }

}

Gamepads::~Gamepads()
{
    close();
}

std::optional<std::filesystem::path> Gamepads::mappingFile()
{
    const auto folder = HomeFolder::configFolder();
    if (!folder)
        return std::nullopt;
    return *folder / "gamecontrollerdb.txt";
}

bool Gamepads::open(const std::optional<std::filesystem::path>& extraMappings)
{
    if (opened)
        return true;
    // The game handles its own signals, and with no SDL window the pads'
    // events must not wait for SDL to see a focus it never has.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        reportFailure("Game controllers", std::string("SDL could not start them, so only keys and mouse play: ")
                + SDL_GetError());
        return false;
    }
    opened = true;
    std::error_code error;
    if (extraMappings && std::filesystem::is_regular_file(*extraMappings, error)
        && SDL_GameControllerAddMappingsFromFile(extraMappings->c_str()) < 0)
        reportFailure(PrintedName::of(extraMappings->string()), std::string("no mappings read: ") + SDL_GetError());
    return true;
}

void Gamepads::close()
{
    if (!opened)
        return;
    for (const auto& entry : controllers)
        SDL_GameControllerClose(asController(entry.second));
    controllers.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    opened = false;
}

std::vector<PadEvent> Gamepads::poll()
{
    std::vector<PadEvent> events;
    if (!opened)
        return events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_JOYDEVICEADDED:
            // Mapped pads are opened here as well as on their controller event,
            // since a mapping from the config folder may come after SDL saw the pad.
            if (SDL_IsGameController(event.jdevice.which))
                addController(event.jdevice.which, events);
            else
                tellUnmapped(event.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            addController(event.cdevice.which, events);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(event.cdevice.which, events);
            break;
        case SDL_JOYDEVICEREMOVED:
            removeController(event.jdevice.which, events);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button < static_cast<int>(PadButton::Count)) {
                PadEvent pad;
                pad.kind = event.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::ButtonDown : PadEvent::Kind::ButtonUp;
                pad.button = static_cast<PadButton>(event.cbutton.button);
                events.push_back(pad);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < static_cast<int>(PadAxis::Count)) {
                PadEvent pad;
                pad.kind = PadEvent::Kind::Axis;
                pad.axis = static_cast<PadAxis>(event.caxis.axis);
                pad.value = event.caxis.value;
                events.push_back(pad);
            }
            break;
        default:
            break;
        }
    }
    return events;
}

void Gamepads::addController(int deviceIndex, std::vector<PadEvent>& events)
{
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || controllers.count(id) > 0)
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        reportFailure("Game controller", std::string("could not open it: ") + SDL_GetError());
        return;
    }
    controllers[id] = controller;
    PadEvent added;
    added.kind = PadEvent::Kind::Added;
    events.push_back(added);
}

void Gamepads::removeController(int instanceId, std::vector<PadEvent>& events)
{
    const auto found = controllers.find(instanceId);
    if (found == controllers.end())
        return;
    SDL_GameControllerClose(asController(found->second));
    controllers.erase(found);
    PadEvent removed;
    removed.kind = PadEvent::Kind::Removed;
    events.push_back(removed);
}

void Gamepads::tellUnmapped(int deviceIndex)
{
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
    // Once per kind of pad, however often it is plugged in.
    if (!toldUnmapped.insert(guid).second)
        return;
    const char* const name = SDL_JoystickNameForIndex(deviceIndex);
    reportFailure("Game controller " + PrintedName::of(name ? name : "without a name"),
        std::string("SDL has no mapping for it (GUID ") + guid
            + "); add one to gamecontrollerdb.txt in the game's config folder");
}

}
