#pragma once

#include <memory>

#include "scene/IRenderComponent.hpp"
#include "scene/TileLayerCmp.hpp"

namespace loam::bench {

/// The literal way of drawing a tile layer: every tile its own sprite and its own draw call.
class PerTileLayerCmp : public IRenderComponent {
public:
    PerTileLayerCmp(GameObject& owner, std::shared_ptr<const TileLayerCmp> layer);

    bool init() override { return true; }
    void update(float) override {}
    void draw() override;

private:
    std::shared_ptr<const TileLayerCmp> layer;
};

}
