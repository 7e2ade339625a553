#pragma once

#include "platform/PadEvent.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace loam {

/// The game controllers SDL knows of, opened at start and whenever one is
/// plugged in. SDL is used for nothing else: no window, no video.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Starts SDL's controller support with its built-in mappings, those of
    /// SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE, and then
    /// `extraMappings` if that file exists. False, with one line on standard
    /// error, when SDL cannot start; the game then plays without pads.
    bool open(const std::optional<std::filesystem::path>& extraMappings);
    void close();
    bool isOpen() const { return opened; }

    /// The pads' events since the last poll. A joystick SDL has no mapping
    /// for is told once on standard error, by name and GUID.
    std::vector<PadEvent> poll();

    /// How many pads are open now.
    std::size_t count() const { return controllers.size(); }

    /// The config folder's mapping file.
    static std::optional<std::filesystem::path> mappingFile();

private:
    void addController(int deviceIndex, std::vector<PadEvent>& events);
    void removeController(int instanceId, std::vector<PadEvent>& events);
    void tellUnmapped(int deviceIndex);

    bool opened = false;
    /// Open controllers by SDL's instance id.
    std::map<int, void*> controllers;
    std::set<std::string> toldUnmapped;
};

}
