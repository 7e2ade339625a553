#include "app/AssetManager.hpp"

#include "platform/AudioFormats.hpp"
#include "platform/GameFolder.hpp"

#include <SFML/Audio/InputSoundFile.hpp>

#include <iostream>

namespace loam {
namespace {

template <typename Asset, typename Load>
void loadInto(std::map<std::string, std::shared_ptr<Asset>>& table, const std::string& key,
    const std::string& path, const char* failurePrefix, Load load)
{
    auto asset = std::make_shared<Asset>();
    if (load(*asset, GameFolder::resolve(path))) {
        table[key] = std::move(asset);
        return;
    }
    std::cout << failurePrefix << key << " aus der Datei " << path << std::endl;
}

template <typename Asset>
std::shared_ptr<Asset> lookup(const std::map<std::string, std::shared_ptr<Asset>>& table, const std::string& key)
{
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second;
}

}

AssetManager& AssetManager::getInstance()
{
    static AssetManager instance;
    return instance;
}

AssetManager::AssetManager()
{
    registerAudioFormats();
}

void AssetManager::loadTexture(const std::string& key, const std::string& path)
{
    loadInto(textures, key, path, "Fehler beim Laden der Textur ",
        [](sf::Texture& texture, const std::string& file) { return texture.loadFromFile(file); });
}

void AssetManager::loadSoundBuffer(const std::string& key, const std::string& path)
{
    loadInto(soundBuffers, key, path, "Fehler beim Laden des Sounds ",
        [](sf::SoundBuffer& buffer, const std::string& file) { return buffer.loadFromFile(file); });
}

void AssetManager::loadMusic(const std::string& key, const std::string& path)
{
    loadInto(music, key, path, "Fehler beim Laden der Musik ", [](sf::Music& stream, const std::string& file) {
        // SFML 2.5 takes some damaged files for FLAC without a channel count,
        // opens them as music, and then divides by that count when the music
        // is stopped or destroyed. Such files are turned away unopened.
        sf::InputSoundFile probe;
        if (!probe.openFromFile(file) || probe.getChannelCount() == 0 || probe.getSampleRate() == 0)
            return false;
        return stream.openFromFile(file);
    });
}

void AssetManager::loadFont(const std::string& key, const std::string& path)
{
    loadInto(fonts, key, path, "Fehler beim Laden der Font ",
        [](sf::Font& font, const std::string& file) { return font.loadFromFile(file); });
}

std::shared_ptr<sf::Texture> AssetManager::getTexture(const std::string& key) const
{
    return lookup(textures, key);
}

std::shared_ptr<sf::SoundBuffer> AssetManager::getSoundBuffer(const std::string& key) const
{
    return lookup(soundBuffers, key);
}

std::shared_ptr<sf::Music> AssetManager::getMusic(const std::string& key) const
{
    return lookup(music, key);
}

std::shared_ptr<sf::Font> AssetManager::getFont(const std::string& key) const
{
    return lookup(fonts, key);
}

void AssetManager::clear()
{
    textures.clear();
    soundBuffers.clear();
    music.clear();
    fonts.clear();
}

std::size_t AssetManager::size() const
{
    return textures.size() + soundBuffers.size() + music.size() + fonts.size();
}

}
