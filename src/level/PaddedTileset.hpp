#pragma once

#include <memory>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace loam {

/// A tileset's picture with a rim of one texel around every tile, each rim texel a copy of the
/// tile's own nearest edge texel. A tile drawn at a fractional place, at a fractional scale or
/// turned may sample one texel past its rectangle; from the plain picture that texel belongs to
/// the neighbouring tile of the tileset and shows as a seam between the tiles of the map, from
/// this one it is the tile's own edge.
class PaddedTileset {
public:
    /// Of the whole tiles of `plain`, `tileWidth` x `tileHeight` each; no texture when the padded
    /// picture would not fit in one the graphics card can hold.
    PaddedTileset(const sf::Texture& plain, int tileWidth, int tileHeight);

    const std::shared_ptr<const sf::Texture>& getTexture() const { return texture; }
    /// Where the tile at `plainRect` of the plain picture lies in the padded one; false for a
    /// rectangle that is not one whole tile of it, or when there is no padded picture.
    bool find(const sf::IntRect& plainRect, sf::IntRect& padded) const;

private:
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int rows = 0;
    std::shared_ptr<const sf::Texture> texture;
};

}
