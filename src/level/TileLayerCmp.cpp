/*
 * Draws the sprites of its own copy of the layer data in list order, so later tiles cover earlier
 * ones where they overlap.
 */
#include "level/TileLayerCmp.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace loam {

TileLayerCmp::TileLayerCmp(GameObject& owner, sf::RenderTarget& target, const TileLayerData& data)
    : IRenderComponent(owner, target)
    , data(data)
{
}

bool TileLayerCmp::init()
{
    return true;
}

void TileLayerCmp::update(float)
{
}

void TileLayerCmp::draw()
{
    for (const TileSprite& tile : data.tiles)
        renderWindow.draw(*tile.sprite);
}

}
