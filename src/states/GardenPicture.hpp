#pragma once

#include "level/MapLoader.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <memory>

namespace loam {

/// A small picture of a level's garden, drawn from its map: every tile layer in map order, scaled
/// down whole. Made when a screen reads a map, never while it runs.
class GardenPicture {
public:
    /// The level's map drawn into a square of `side` pixels, its beds and cows marked so that they
    /// show at that size. Its tileset pictures go into the asset cache under their tilesets' names, as the
    /// play state's do. None when the map was not read or has no tiles; a map that was not read
    /// is told through reportFailure.
    static std::shared_ptr<const sf::Texture> make(const MapLoader::Level& level, unsigned side);
};

}
