#pragma once

#include "app/Settings.hpp"
#include "app/SettingsFile.hpp"

#include <functional>
#include <optional>

namespace loam {

/// What the command line sets for one run: in effect over the file, never written.
struct SettingsOverrides {
    /// --mute; none when not given.
    std::optional<bool> muted;
    /// --fullscreen or --window; none when neither is given.
    std::optional<bool> fullscreen;
    /// --volume: the master volume over the music's and the effects' own; none is 100.
    std::optional<int> volume;
};

/// The settings in effect for this run: the file's, with the command line's
/// overrides on top. Without a file (before `load`, or with no home folder)
/// they are the defaults and nothing is written.
///
/// The one way a setting reaches what obeys it: screens and input change the
/// settings through `change`, and this class tells the audio manager (mute and
/// volumes), the input manager (petting and refilling held or toggled, and the
/// keys and pad buttons a change gives the actions), the language and the
/// follower, so that what the player hears and sees is what the file will say.
/// The game's start lays the file's bindings over the defaults once itself
/// (Game::applyBindings), which tells the file's problems with them.
///
/// A setting the player changes in the game is theirs: it is written, and an
/// override of it is dropped for the rest of the run (after --mute, M brings
/// the sound back and the next M mutes it, as it would without --mute). A
/// change that leaves an overridden setting alone writes the file's value
/// for it, never the override's.
class PlayerSettings {
public:
    static PlayerSettings& getInstance();

    /// Reads the settings from `file`, which later changes are written to.
    /// They take effect with the next setOverrides or change.
    void load(SettingsFile file);
    /// Takes this run's command line and tells every setting in effect with
    /// it, the master volume of --volume among them.
    void setOverrides(SettingsOverrides runOverrides);
    /// The defaults, no file, no overrides and no follower, as at the
    /// program's start; nothing is applied.
    void reset();

    const Settings& get() const { return inEffect; }
    const SettingsOverrides& getOverrides() const { return overrides; }
    /// The file changes are written to; empty when none is.
    const std::filesystem::path& getFile() const { return file.path(); }

    /// Lets `edit` change the settings in effect, tells each setting that
    /// changed to what obeys it, and writes the file when a setting of its
    /// changed. For a player's action, never for every frame.
    void change(const std::function<void(Settings&)>& edit);

    /// Called with the settings in effect at setOverrides and at every
    /// change, by whoever shows what the services told here do not (the
    /// window's mode); empty to stop.
    void setFollower(std::function<void(const Settings&)> follow);

private:
    PlayerSettings() = default;
    /// The file's settings with the overrides on top.
    Settings withOverrides(Settings settings) const;
    /// Tells the settings in effect that differ from `told`, every one when
    /// there is none, and calls the follower.
    void apply(const Settings* told) const;

    SettingsFile file {{}};
    /// As the file holds them, or will once written.
    Settings stored;
    Settings inEffect;
    SettingsOverrides overrides;
    std::function<void(const Settings&)> follower;
};

}
