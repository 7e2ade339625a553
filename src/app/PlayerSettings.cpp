#include "app/PlayerSettings.hpp"

#include "app/AudioManager.hpp"
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "platform/Translation.hpp"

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
    AudioManager::getInstance().setVolume(overrides.volume.value_or(100));
    apply(nullptr);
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
    const Settings told = std::exchange(inEffect, withOverrides(stored));
    apply(&told);
    if (written)
        file.save(stored);
}

void PlayerSettings::setFollower(std::function<void(const Settings&)> follow)
{
    follower = std::move(follow);
}

void PlayerSettings::apply(const Settings* told) const
{
    // Only what changed is told: a new language binds its catalogues afresh, and a change of
    // another setting leaves the language, the sound and the hands as they are.
    const auto changed = [&](auto Settings::*field) { return !told || told->*field != inEffect.*field; };
    AudioManager& audio = AudioManager::getInstance();
    if (changed(&Settings::muted))
        audio.setMuted(inEffect.muted);
    if (changed(&Settings::musicVolume))
        audio.setMusicVolume(inEffect.musicVolume);
    if (changed(&Settings::effectsVolume))
        audio.setEffectsVolume(inEffect.effectsVolume);
    InputManager& input = InputManager::getInstance();
    if (changed(&Settings::holdToPet))
        input.setHoldToPet(inEffect.holdToPet);
    if (changed(&Settings::holdToRefill))
        input.setHoldToRefill(inEffect.holdToRefill);
    // The start lays the file's bindings over the game's defaults once, telling its problems
    // (Game::applyBindings); a change lays them again, with what it changed.
    if (told && (changed(&Settings::keys) || changed(&Settings::pad)))
        Bindings::read(inEffect.keys, inEffect.pad, Bindings::Telling::Quietly).applyTo(input);
    if (changed(&Settings::language))
        Translation::setLanguage(inEffect.language);
    if (follower)
        follower(inEffect);
}

}
