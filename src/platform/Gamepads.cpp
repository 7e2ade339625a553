#include "platform/Gamepads.hpp"

#include "platform/HomeFolder.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <string_view>

namespace loam {

static_assert(static_cast<int>(PadButton::South) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY);

namespace {

SDL_GameController* asController(void* handle) { return static_cast<SDL_GameController*>(handle); }

/// SDL searches its whole list for each mapping it adds, so the lines of a
/// long file are added a little in each frame rather than all in one.
constexpr std::chrono::milliseconds mappingTimePerPoll(4);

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
    if (extraMappings) {
        mappingSource = *extraMappings;
        mappingsPending = true;
        // Where no thread can be had, the read happens on the first poll instead.
        mappingsRead = std::async(std::launch::async | std::launch::deferred,
            [file = *extraMappings, platform = std::string(SDL_GetPlatform())] {
                return PadDatabase::read(file, platform);
            });
    }
    return true;
}

void Gamepads::close()
{
    if (!opened)
        return;
    for (const auto& entry : controllers)
        SDL_GameControllerClose(asController(entry.second));
    controllers.clear();
    // Waits for a read still going on, which is short: the file is small and
    // never waited on.
    mappingsRead = {};
    mappingsDue.clear();
    mappingsPending = false;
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
            else if (!mappingsPending)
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
    addFileMappings(events);
    return events;
}

void Gamepads::addFileMappings(std::vector<PadEvent>& events)
{
    if (!mappingsPending)
        return;
    if (mappingsRead.valid()) {
        if (mappingsRead.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            return;
        PadDatabase::Contents contents = mappingsRead.get();
        if (!contents.problem.empty())
            reportFailure(PrintedName::of(mappingSource.string()), "no mappings read: " + contents.problem);
        mappingsDue = std::move(contents.lines);
        mappingsAdded = 0;
    }
    // The pads are seen to in the poll that adds the last line, so that a
    // mapping SDL has is in effect by the end of that poll.
    const auto until = std::chrono::steady_clock::now() + mappingTimePerPoll;
    for (bool first = true; mappingsAdded < mappingsDue.size(); first = false) {
        if (!first && std::chrono::steady_clock::now() >= until)
            return;
        // A line SDL refuses is passed over, as SDL's own reading of a file does.
        SDL_GameControllerAddMapping(mappingsDue[mappingsAdded++].c_str());
    }
    mappingsPending = false;
    mappingsDue = {};
    reopenRemapped(events);
    // SDL tells of no pad that a new mapping makes a controller of.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index))
            addController(index, events);
        else
            tellUnmapped(index);
    }
}

void Gamepads::reopenRemapped(std::vector<PadEvent>& events)
{
    for (auto entry = controllers.begin(); entry != controllers.end();) {
        SDL_GameController* const controller = asController(entry->second);
        int index = 0;
        while (index < SDL_NumJoysticks() && SDL_JoystickGetDeviceInstanceID(index) != entry->first)
            ++index;
        // SDL updates an open pad whose mapping a line replaces, but not one
        // that a line gives a mapping of its own: a pad SDL mapped by its
        // kind, or by a GUID of another version. An open pad's mapping reads
        // as the one a new open would take, with the platform added.
        char* const inUse = SDL_GameControllerMapping(controller);
        char* const due = index < SDL_NumJoysticks() ? SDL_GameControllerMappingForDeviceIndex(index) : nullptr;
        const bool same = !due || (inUse && std::string_view(inUse).substr(0, std::strlen(due)) == due);
        SDL_free(inUse);
        SDL_free(due);
        if (same) {
            ++entry;
            continue;
        }
        // What is held is let go, since the pad opened anew starts from rest
        // and tells only of what is still held.
        for (int button = 0; button < static_cast<int>(PadButton::Count); ++button) {
            if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
                PadEvent released;
                released.kind = PadEvent::Kind::ButtonUp;
                released.button = static_cast<PadButton>(button);
                events.push_back(released);
            }
        }
        for (int axis = 0; axis < static_cast<int>(PadAxis::Count); ++axis) {
            if (SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)) != 0) {
                PadEvent centred;
                centred.kind = PadEvent::Kind::Axis;
                centred.axis = static_cast<PadAxis>(axis);
                centred.value = 0;
                events.push_back(centred);
            }
        }
        SDL_GameControllerClose(controller);
        entry->second = SDL_GameControllerOpen(index);
        if (entry->second) {
            ++entry;
            continue;
        }
        reportFailure("Game controller", std::string("could not open it again with its new mapping: ") + SDL_GetError());
        entry = controllers.erase(entry);
        PadEvent removed;
        removed.kind = PadEvent::Kind::Removed;
        events.push_back(removed);
    }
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
    // Bytes 2 and 3 hold SDL's checksum of the pad's name, which a mapping line leaves as zeros:
    // the GUID is told as the line that maps the pad must spell it.
    SDL_JoystickGUID kind = SDL_JoystickGetDeviceGUID(deviceIndex);
    kind.data[2] = kind.data[3] = 0;
    char guid[33] = {};
    SDL_JoystickGetGUIDString(kind, guid, sizeof guid);
    // Once per kind of pad, however often it is plugged in.
    if (!toldUnmapped.insert(guid).second)
        return;
    const char* const name = SDL_JoystickNameForIndex(deviceIndex);
    reportFailure("Game controller " + PrintedName::of(name ? name : "without a name"),
        std::string("SDL has no mapping for it (GUID ") + guid
            + "); add one to gamecontrollerdb.txt in the game's config folder");
}

}
