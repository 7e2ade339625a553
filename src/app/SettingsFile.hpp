#pragma once

#include "app/Settings.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace loam {

/// The player's settings file, "settings.json" in its folder. Every read and
/// write happens under an advisory lock on the folder; a write replaces the
/// file atomically, creating the folder first. Only a regular file of a sane
/// size is read (`SmallFile`). A file that is not a JSON object, or nests
/// deeper than any setting does, is renamed aside as
/// "settings.json.bad-<UTC time>" (never deleted) with one line on standard
/// error, and the defaults are used; a value of the wrong type, out of range,
/// too large or one the JSON parser cannot take (a number beyond a double's
/// range, a string with half a UTF-16 pair) costs one line and falls back to
/// its default, the rest being kept. Unknown keys are kept while they are
/// small and shallow; a save never writes more than a load reads.
class SettingsFile {
public:
    static constexpr const char* fileName = "settings.json";
    /// How long a load or save waits for another program to let go of the
    /// folder's lock: a load then reads without it, a save gives up this time.
    static constexpr std::chrono::milliseconds lockPatience {2000};

    /// A file in `folder`; an empty folder keeps no settings: loads give the
    /// defaults and saves do nothing.
    explicit SettingsFile(std::filesystem::path folder);

    /// "$XDG_CONFIG_HOME/peaflare"; "<home>/.config/peaflare" when
    /// XDG_CONFIG_HOME is unset or not an absolute path, the home as
    /// `HomeFolder::find` gives it. Empty when there is no home either, which
    /// one line on standard error says.
    static std::filesystem::path defaultFolder();

    /// The file's path; empty when no settings are kept.
    const std::filesystem::path& path() const { return file; }

    /// The settings the file holds; the defaults when it is missing.
    Settings load();

    /// Writes `settings`, unknown keys included. Another game may have
    /// written the file since it was loaded: of the settings read from it
    /// again, only the top-level keys that differ from what this one last
    /// loaded or saved are replaced. A file read again that is missing or
    /// cannot be read is replaced whole. Returns false, with one line on
    /// standard error, when it could not; the file is then as it was, and
    /// the next save writes this one's changes too. A file that load could
    /// neither read nor set aside is never replaced.
    bool save(const Settings& settings);

private:
    std::filesystem::path file;
    /// The file is there, unreadable, and could not be set aside.
    bool keepAsItIs = false;
    /// A failed save has been reported and none has succeeded since.
    bool failureTold = false;
    /// The settings as last loaded or saved, as the file writes them; none
    /// before a load, when a save writes them whole.
    std::optional<nlohmann::json> known;
};

}
