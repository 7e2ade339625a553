/*
 * Passes each draw on to the tile layer it co-owns.
 */
#include "PerTileLayerCmp.hpp"

namespace loam::bench {

// The base is initialised first, so it reads the parameter before the move empties it.
PerTileLayerCmp::PerTileLayerCmp(GameObject& owner, std::shared_ptr<const TileLayerCmp> layer)
    : IRenderComponent(owner, layer->getRenderTarget())
    , layer(std::move(layer))
{
}

void PerTileLayerCmp::draw()
{
    layer->drawEachTile();
}

}
