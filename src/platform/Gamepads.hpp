#pragma once

#include "platform/PadDatabase.hpp"
#include "platform/PadEvent.hpp"

#include <cstddef>
#include <filesystem>
#include <future>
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

    /// Starts SDL's controller support with its built-in mappings and those of
    /// SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE. The
    /// mappings of `extraMappings`, if that file exists, are read on a thread
    /// of their own and reach SDL over the next polls, a few milliseconds'
    /// worth each; a pad they map is opened then, and a file that cannot be
    /// used is told in one line. False, with one line on standard error,
    /// when SDL cannot start; the game then plays without pads.
    bool open(const std::optional<std::filesystem::path>& extraMappings);
    void close();
    bool isOpen() const { return opened; }

    /// The pads' events since the last poll. A joystick SDL has no mapping
    /// for, once the mapping file's are in, is told once on standard error,
    /// by name and GUID.
    std::vector<PadEvent> poll();

    /// How many pads are open now.
    std::size_t count() const { return controllers.size(); }

    /// The config folder's mapping file.
    static std::optional<std::filesystem::path> mappingFile();

private:
    void addController(int deviceIndex, std::vector<PadEvent>& events);
    void removeController(int instanceId, std::vector<PadEvent>& events);
    void tellUnmapped(int deviceIndex);
    /// Hands SDL the next of the mapping file's lines, once they are read,
    /// and opens what they map.
    void addFileMappings(std::vector<PadEvent>& events);
    /// Opens again each open pad that SDL would now map otherwise.
    void reopenRemapped(std::vector<PadEvent>& events);

    bool opened = false;
    std::filesystem::path mappingSource;
    std::future<PadDatabase::Contents> mappingsRead;
    std::vector<std::string> mappingsDue;
    std::size_t mappingsAdded = 0;
    /// Until the mapping file's lines are all in SDL, a pad without a mapping
    /// may still get one.
    bool mappingsPending = false;
    /// Open controllers by SDL's instance id.
    std::map<int, void*> controllers;
    std::set<std::string> toldUnmapped;
};

}
