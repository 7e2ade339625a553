/*
 * Gives the screens their common font and music through the shared asset cache and empties the
 * shared registries when a screen leaves, so whatever a screen needs from the cache has to be
 * loaded again on entry.
 */
#include "app/GameState.hpp"

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/SoundLevels.hpp"
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"

#include <string>

namespace loam {
namespace {

const std::string kMusicPath = GameFolder::asset("Sounds/8-bit-dream-land-142093.mp3");
/// The language the cached font was chosen for.
std::string fontLanguage;

}

void GameState::exit()
{
    clearRegistries();
}

void GameState::clearRegistries()
{
    GameObjectManager::getInstance().clear();
    RenderManager::getInstance().clearLayers();
    AssetManager::getInstance().clear();
}

// The language is noted before the load, so keepFontForLanguage compares against the latest
// attempt and does not load again on each call, even when the font file could not be read.
void GameState::loadFont()
{
    // The language was only chosen where some font has its letters.
    fontLanguage = Translation::current();
    const auto file = FontLookup::forLanguage(fontLanguage);
    AssetManager::getInstance().loadFont(FontKey::Text, file ? *file : FontLookup::ownFont);
}

void GameState::keepFontForLanguage()
{
    // While the language stays the same this is only a string comparison, so it may be called
    // often.
    if (Translation::current() != fontLanguage)
        loadFont();
}

std::shared_ptr<sf::Font> GameState::getFont()
{
    return AssetManager::getInstance().getFont(FontKey::Text);
}

void GameState::loadMusic()
{
    AssetManager::getInstance().loadMusic(MusicKey::Background, kMusicPath);
}

void GameState::startMusic()
{
    if (const auto music = AssetManager::getInstance().getMusic(MusicKey::Background)) {
        music->setLoop(true);
        AudioManager::getInstance().play(music, SoundLevel::MenuMusic);
    }
}

}
