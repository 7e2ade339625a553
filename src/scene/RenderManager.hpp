#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loam {

/// Owns the one window and draws the registered render components layer by
/// layer, lowest order first; y-sorted layers are drawn by their owners' depth.
class RenderManager {
public:
    struct Layer {
        std::string name;
        int order = 0;
    };

    static RenderManager& getInstance();

    sf::RenderWindow& getWindow() { return window; }

    void addLayer(const std::string& name, int order, bool ySorted);
    void addToLayer(const std::string& name, std::weak_ptr<IRenderComponent> component);

    /// Draws every layer once; does not clear, set a view or display.
    void draw();
    /// Whether the first thing draw() paints covers all of `target`'s current view opaquely, so
    /// that clearing the view's part of the target first would change no pixel.
    bool coversView(const sf::RenderTarget& target) const;
    void clearLayers();

    const std::vector<Layer>& getLayers() const { return layers; }
    std::size_t getLayerSize(const std::string& name) const;

private:
    RenderManager() = default;

    bool hasLayer(const std::string& name) const;
    bool isYSorted(const std::string& name) const;

    std::vector<std::string> ySortedLayers;
    sf::RenderWindow window;
    std::map<std::string, std::vector<std::weak_ptr<IRenderComponent>>> layerContents;
    std::vector<Layer> layers;
    std::vector<std::shared_ptr<IRenderComponent>> drawList;
};

}
