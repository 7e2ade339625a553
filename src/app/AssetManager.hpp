#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "scene/PixelOpacity.hpp"

#include <map>
#include <memory>
#include <string>

namespace loam {

/// Loads images, sounds, music and fonts and hands them out by key. Each
/// state fills it on entry and clears it on exit, so it owns what it loaded.
class AssetManager {
public:
    static AssetManager& getInstance();

    /// Every load makes a new object; on success it replaces the entry under
    /// the key, on failure one line goes to standard output and the table
    /// stays as it was.
    void loadTexture(const std::string& key, const std::string& path);
    void loadSoundBuffer(const std::string& key, const std::string& path);
    void loadMusic(const std::string& key, const std::string& path);
    void loadFont(const std::string& key, const std::string& path);

    /// Empty handles for keys that never loaded. The handle shares ownership: whoever draws from
    /// an asset past a later load or clear holds it, since either may release the cache's own.
    std::shared_ptr<sf::Texture> getTexture(const std::string& key) const;
    std::shared_ptr<sf::SoundBuffer> getSoundBuffer(const std::string& key) const;
    std::shared_ptr<sf::Music> getMusic(const std::string& key) const;
    std::shared_ptr<sf::Font> getFont(const std::string& key) const;

    /// Which pixels of the texture under the key are fully opaque, as its image had them when it
    /// loaded; empty for keys that never loaded.
    std::shared_ptr<const PixelOpacity> getOpacity(const std::string& key) const;
    /// Whether the texture under the key has no pixel that is not fully opaque; false for keys
    /// that never loaded.
    bool isOpaque(const std::string& key) const;

    void clear();

    /// Entries over all four tables.
    std::size_t size() const;

private:
    AssetManager();

    std::map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::map<std::string, std::shared_ptr<sf::SoundBuffer>> soundBuffers;
    std::map<std::string, std::shared_ptr<sf::Music>> music;
    std::map<std::string, std::shared_ptr<sf::Font>> fonts;
    std::map<std::string, std::shared_ptr<const PixelOpacity>> opacities;
};

}
