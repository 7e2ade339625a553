#include "app/PlayerSettings.hpp"

#include "app/AudioManager.hpp"

#include <utility>

namespace loam {

PlayerSettings& PlayerSettings::getInstance()
{
    static PlayerSettings instance;
    return instance;
}

void PlayerSettings::load(SettingsFile settingsFile)
{
    file = std::move(settingsFile);
    stored = file.load();
    inEffect = withOverrides(stored);
}

void PlayerSettings::setOverrides(SettingsOverrides runOverrides)
{
    overrides = std::move(runOverrides);
    inEffect = withOverrides(stored);
    apply();
}

void PlayerSettings::reset()
{
    file = SettingsFile({});
    stored = Settings();
    overrides = SettingsOverrides();
    inEffect = stored;
    follower = nullptr;
}

Settings PlayerSettings::withOverrides(Settings settings) const
{
    if (overrides.muted)
        settings.muted = *overrides.muted;
    if (overrides.fullscreen)
        settings.fullscreen = *overrides.fullscreen;
    return settings;
}

void PlayerSettings::change(const std::function<void(Settings&)>& edit)
{
    Settings next = inEffect;
    edit(next);
    // An overridden setting the edit left alone keeps the file's value; one it changed is the
    // player's from now on.
    const auto settle = [&](std::optional<bool>& override, bool Settings::*field) {
        if (!override)
            return;
        if (next.*field == inEffect.*field)
            next.*field = stored.*field;
        else
            override.reset();
    };
    settle(overrides.muted, &Settings::muted);
    settle(overrides.fullscreen, &Settings::fullscreen);

    const bool written = next != stored;
    stored = std::move(next);
    inEffect = withOverrides(stored);
    apply();
    if (written)
        file.save(stored);
}

void PlayerSettings::setFollower(std::function<void(const Settings&)> follow)
{
    follower = std::move(follow);
}

void PlayerSettings::apply() const
{
    AudioManager& audio = AudioManager::getInstance();
    audio.setMuted(inEffect.muted);
    audio.setMusicVolume(inEffect.musicVolume);
    audio.setEffectsVolume(inEffect.effectsVolume);
    if (follower)
        follower(inEffect);
}

}
