#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Sprite.hpp>

#include "scene/IRenderComponent.hpp"

namespace loam {

struct TileSprite {
    /// Position of the tile in its layer's data.
    int index = 0;
    /// Set up with texture, texture rectangle and world position; the texture belongs to the asset cache.
    std::shared_ptr<sf::Sprite> sprite;
};

/// One map layer as built by the map loader: its non-empty tiles in ascending data index.
struct TileLayerData {
    std::string name;
    /// In tiles; 0 x 0 for an object layer.
    int width = 0;
    int height = 0;
    /// The map's tile size in pixels.
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<TileSprite> tiles;
};

/// Draws one map layer's tiles at their fixed world positions (the owner's position is not applied).
/// The sprites stay valid while the asset cache keeps the tileset textures.
class TileLayerCmp : public IRenderComponent {
public:
    TileLayerCmp(GameObject& owner, sf::RenderTarget& target, const TileLayerData& data);

    bool init() override;
    void update(float deltaTime) override;
    void draw() override;

    const TileLayerData& getData() const { return data; }

private:
    TileLayerData data;
};

}
