/*
 * Reads the game's files into shared objects and keeps them in one table per kind. The keyed loads
 * run through one helper that resolves the path, fills a fresh object and stores it only once it
 * has loaded. Sounds and music first ask the AudioManager for a device; without one their files
 * are only checked. A texture's opacity is recorded beside it from the same image, so the two
 * tables change together. The getters only look up, and clearing drops the cache's own references,
 * not the handles others still hold.
 */
#include "app/AssetManager.hpp"

#include "app/AudioManager.hpp"
#include "platform/AudioFormats.hpp"
#include "platform/GameFolder.hpp"
#include "platform/PrintedName.hpp"
#include "scene/PixelOpacity.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <iostream>
#include <vector>

namespace loam {
namespace {

const char* const kTextureFailure = "Fehler beim Laden der Textur ";

// Callers pass the path as they were given it, not as GameFolder resolved it, so the line names
// what the code asked for.
void printLoadFailure(const char* failurePrefix, const std::string& key, const std::string& path)
{
    std::cout << failurePrefix << key << " aus der Datei " << PrintedName::of(path) << std::endl;
}

// Hands the loader an empty object and the resolved path. The table is touched only after success,
// so a failed reload keeps the earlier asset, and whoever holds a replaced one keeps it alive.
template <typename Asset, typename Load>
bool loadInto(std::map<std::string, std::shared_ptr<Asset>>& table, const std::string& key,
    const std::string& path, const char* failurePrefix, Load load)
{
    auto asset = std::make_shared<Asset>();
    if (load(*asset, GameFolder::resolve(path))) {
        table[key] = std::move(asset);
        return true;
    }
    printLoadFailure(failurePrefix, key, path);
    return false;
}

// SFML 2.5 takes some damaged files for FLAC without a channel count, opens
// them as music, and then divides by that count when the music is stopped or
// destroyed. Such files are turned away unopened.
bool opensAsSound(sf::InputSoundFile& file, const std::string& path)
{
    // The order matters: the counts describe the file only once it has opened.
    return file.openFromFile(path) && file.getChannelCount() != 0 && file.getSampleRate() != 0;
}

/// Whether the file would load: opens it, and with `whole` decodes every
/// sample, as a sound buffer does.
bool readsAsSound(const std::string& path, bool whole)
{
    sf::InputSoundFile file;
    if (!opensAsSound(file, path))
        return false;
    if (!whole)
        return true;
    // Room for 4096 samples per channel, so a stereo file is read 8192 at a time. The channel
    // count cannot be zero here, or the empty buffer would end the loop at once.
    std::vector<sf::Int16> chunk(4096 * file.getChannelCount());
    sf::Uint64 total = 0;
    while (const sf::Uint64 read = file.read(chunk.data(), chunk.size()))
        total += read;
    // A file cut short yields fewer samples than it declares, say 40000 of 44100, and is refused;
    // so is one that yields none.
    return total != 0 && total == file.getSampleCount();
}

/// Without an audio device SFML cannot make a sound buffer or a music stream
/// without failing; the file is still checked, with the same verdict and the
/// same line, and nothing is stored.
bool checkedWithoutDevice(const std::string& key, const std::string& path, const char* failurePrefix, bool whole)
{
    if (AudioManager::getInstance().isAvailable())
        return false;
    if (!readsAsSound(GameFolder::resolve(path), whole))
        printLoadFailure(failurePrefix, key, path);
    // True means the load is over, whether the file was good or bad; the caller must then return
    // without making any SFML sound object.
    return true;
}

// Searches without inserting, so asking for an unknown key gives a null handle and leaves the
// table's size alone.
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
    // Done before any load can run, since the instance must exist first.
    registerAudioFormats();
}

void AssetManager::loadTexture(const std::string& key, const std::string& path)
{
    // Filled by the loader through its reference capture and stored only after the texture is in
    // its table, so a failed reload keeps the old opacity with the old texture.
    std::shared_ptr<const PixelOpacity> opacity;
    // Through an image of our own, as sf::Texture::loadFromFile goes too, to see its pixels once.
    const bool loaded = loadInto(textures, key, path, kTextureFailure,
        [&](sf::Texture& texture, const std::string& file) {
            sf::Image image;
            if (!image.loadFromFile(file) || !texture.loadFromImage(image))
                return false;
            opacity = std::make_shared<const PixelOpacity>(image);
            return true;
        });
    if (loaded)
        opacities[key] = std::move(opacity);
}

void AssetManager::loadSoundBuffer(const std::string& key, const std::string& path)
{
    const char* const failurePrefix = "Fehler beim Laden des Sounds ";
    if (checkedWithoutDevice(key, path, failurePrefix, true))
        return;
    loadInto(soundBuffers, key, path, failurePrefix,
        [](sf::SoundBuffer& buffer, const std::string& file) { return buffer.loadFromFile(file); });
}

// Music is streamed from its file while it plays, so the device-less check stops at opening it and
// does not decode the samples; the file has to stay readable for as long as the stream is in use.
void AssetManager::loadMusic(const std::string& key, const std::string& path)
{
    const char* const failurePrefix = "Fehler beim Laden der Musik ";
    if (checkedWithoutDevice(key, path, failurePrefix, false))
        return;
    loadInto(music, key, path, failurePrefix, [](sf::Music& stream, const std::string& file) {
        sf::InputSoundFile probe;
        return opensAsSound(probe, file) && stream.openFromFile(file);
    });
}

void AssetManager::loadFont(const std::string& key, const std::string& path)
{
    loadInto(fonts, key, path, "Fehler beim Laden der Font ",
        [](sf::Font& font, const std::string& file) { return font.loadFromFile(file); });
}

// Unlike loadTexture this records no opacity, so getOpacity and isOpaque know nothing of a shared
// picture.
std::shared_ptr<sf::Texture> AssetManager::shareTexture(const std::string& name, const std::string& path)
{
    const std::string file = GameFolder::resolve(path);
    if (auto shared = lookup(sharedTextures, file))
        return shared;
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(file)) {
        printLoadFailure(kTextureFailure, name, path);
        return nullptr;
    }
    sharedTextures[file] = texture;
    return texture;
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

std::shared_ptr<const PixelOpacity> AssetManager::getOpacity(const std::string& key) const
{
    const auto found = opacities.find(key);
    return found == opacities.end() ? nullptr : found->second;
}

bool AssetManager::isOpaque(const std::string& key) const
{
    const auto opacity = getOpacity(key);
    return opacity && opacity->isOpaque();
}

// Opacities go with their textures, or isOpaque would still answer for a picture no longer held.
// Music the AudioManager is still fading out plays on, as its stream list shares ownership.
void AssetManager::clear()
{
    textures.clear();
    sharedTextures.clear();
    opacities.clear();
    soundBuffers.clear();
    music.clear();
    fonts.clear();
}

// Opacities are left out because each belongs to a texture already counted: one loadTexture adds
// one, not two.
std::size_t AssetManager::size() const
{
    return textures.size() + sharedTextures.size() + soundBuffers.size() + music.size() + fonts.size();
}

}
