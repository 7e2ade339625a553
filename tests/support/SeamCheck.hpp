#pragma once

#include <string>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

namespace loam::test {

/// Looks for seams in a picture of tiles: pixels on the line where two tiles meet that show
/// neither tile's edge texel there (another tile's texel, or whatever lay under the map).
/// `shot` is the whole target the tiles were drawn on in `view`; `world` holds the map at one
/// texel per world pixel, its tiles `tileSize` apart from the origin. Pixels within one window
/// pixel of a tile edge are checked, each against the texels on either side of the edge it is
/// near (and, as sampling rounds, the one a hair past its centre on the other axis); pixels
/// outside the map are not. Empty when there is no seam; otherwise how many pixels are wrong
/// and where the first one is.
std::string seamsIn(const sf::Image& shot, const sf::View& view, const sf::Image& world, sf::Vector2u tileSize);

}
