/*
 * Copies a tileset's picture into a larger one where each whole tile gets a cell two texels wider
 * and higher, then translates plain rectangles into it. The constructor does the copying once and
 * sets the texture last, so every early return leaves it null, and find then answers false.
 */
#include "level/PaddedTileset.hpp"

#include <algorithm>

#include <SFML/Graphics/Image.hpp>

namespace loam {

PaddedTileset::PaddedTileset(const sf::Texture& plain, int tileWidth, int tileHeight)
    : tileWidth(tileWidth)
    , tileHeight(tileHeight)
{
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    // Whole division drops a partial tile at the edge: 70 texels at 32 a tile make 2 columns,
    // padded to 68.
    columns = static_cast<int>(plain.getSize().x / static_cast<unsigned>(tileWidth));
    rows = static_cast<int>(plain.getSize().y / static_cast<unsigned>(tileHeight));
    const long long width = static_cast<long long>(columns) * (tileWidth + 2);
    const long long height = static_cast<long long>(rows) * (tileHeight + 2);
    const long long largest = sf::Texture::getMaximumSize();
    if (width == 0 || height == 0 || width > largest || height > largest)
        return;

    const sf::Image source = plain.copyToImage();
    sf::Image padded;
    padded.create(static_cast<unsigned>(width), static_cast<unsigned>(height), sf::Color::Transparent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            for (int y = -1; y <= tileHeight; ++y) {
                // y runs one past both edges and is clamped back: in a 32 high tile, -1 reads row
                // 0 and 32 reads row 31.
                const int fromY = row * tileHeight + std::clamp(y, 0, tileHeight - 1);
                const int toY = row * (tileHeight + 2) + 1 + y;
                for (int x = -1; x <= tileWidth; ++x) {
                    const int fromX = column * tileWidth + std::clamp(x, 0, tileWidth - 1);
                    const int toX = column * (tileWidth + 2) + 1 + x;
                    padded.setPixel(static_cast<unsigned>(toX), static_cast<unsigned>(toY),
                        source.getPixel(static_cast<unsigned>(fromX), static_cast<unsigned>(fromY)));
                }
            }
        }
    }
    auto made = std::make_shared<sf::Texture>();
    if (!made->loadFromImage(padded))
        return;
    made->setSmooth(plain.isSmooth());
    texture = std::move(made);
}

bool PaddedTileset::find(const sf::IntRect& plainRect, sf::IntRect& padded) const
{
    // The null test must come first: a tile size of zero leaves no texture, so the remainders
    // never divide by zero.
    if (!texture || plainRect.width != tileWidth || plainRect.height != tileHeight || plainRect.left % tileWidth != 0
        || plainRect.top % tileHeight != 0)
        return false;
    const int column = plainRect.left / tileWidth;
    const int row = plainRect.top / tileHeight;
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return false;
    // The added 1 steps over the rim: with 32 x 32 tiles, (32, 64) becomes (35, 69).
    padded = sf::IntRect(column * (tileWidth + 2) + 1, row * (tileHeight + 2) + 1, tileWidth, tileHeight);
    return true;
}

}
