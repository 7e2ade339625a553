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

    /// The picture of an image file, one for the file: the first ask loads it and every later ask
    /// for the same file (the same name once GameFolder::resolve has it) gets that texture until a
    /// clear. Its key is the file, in a table of its own, so no key of the other loads reaches or
    /// replaces it. A file that does not load is tried again at the next ask, and each failure
    /// writes the texture's failure line with `name`, what the asker is known by; empty then.
    std::shared_ptr<sf::Texture> shareTexture(const std::string& name, const std::string& path);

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

    /// Entries over all tables, the shared pictures' among them.
    std::size_t size() const;

private:
    AssetManager();

    std::map<std::string, std::shared_ptr<sf::Texture>> textures;
    std::map<std::string, std::shared_ptr<sf::Texture>> sharedTextures;
    std::map<std::string, std::shared_ptr<sf::SoundBuffer>> soundBuffers;
    std::map<std::string, std::shared_ptr<sf::Music>> music;
    std::map<std::string, std::shared_ptr<sf::Font>> fonts;
    std::map<std::string, std::shared_ptr<const PixelOpacity>> opacities;
};

}
