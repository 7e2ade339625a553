#pragma once

#include <utility>
#include <vector>

#include <SFML/Graphics/VertexArray.hpp>

#include "scene/IRenderComponent.hpp"
#include "scene/TileLayerCmp.hpp"

namespace loam::bench {

/// The usual tile-map way of drawing a layer: all its tiles in one vertex array (one per
/// tileset texture it uses), built once and drawn whole every frame, without culling.
class OneArrayLayerCmp : public IRenderComponent {
public:
    OneArrayLayerCmp(GameObject& owner, const TileLayerCmp& layer);

    bool init() override { return true; }
    void update(float) override {}
    void draw() override;

private:
    std::vector<std::pair<const sf::Texture*, sf::VertexArray>> arrays;
};

}
