#pragma once

#include "scene/CoverOutline.hpp"
#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loam {

class CameraCmp;
class SpriteRenderCmp;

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

    /// The camera whose view the play screen is drawn in. draw() installs its view on the
    /// camera's target before the first layer, so that every layer of a frame shares one view;
    /// the render manager holds it weakly and clearLayers() forgets it.
    void setCamera(std::weak_ptr<CameraCmp> camera);

    /// The sprite whose outline draw() shows over whatever is drawn after it and covers it (the
    /// farmer, so that he is never lost); held weakly, forgotten by clearLayers().
    void setOutlined(std::weak_ptr<SpriteRenderCmp> sprite);

    /// Draws every layer once, in the camera's view when a camera of an active owner is set;
    /// does not clear or display.
    void draw();
    /// Whether the first thing draw() paints covers opaquely all of the view draw() will draw
    /// `target` in (the camera's, when it draws into `target`; else the target's current view),
    /// so that clearing the view's part of the target first would change no pixel.
    bool coversView(const sf::RenderTarget& target) const;
    void clearLayers();

    const std::vector<Layer>& getLayers() const { return layers; }
    std::size_t getLayerSize(const std::string& name) const;

private:
    RenderManager() = default;

    bool hasLayer(const std::string& name) const;
    bool isYSorted(const std::string& name) const;
    /// The camera, while it lives and its owner is active.
    std::shared_ptr<CameraCmp> activeCamera() const;

    std::vector<std::string> ySortedLayers;
    sf::RenderWindow window;
    std::map<std::string, std::vector<std::weak_ptr<IRenderComponent>>> layerContents;
    std::vector<Layer> layers;
    std::weak_ptr<CameraCmp> camera;
    CoverOutline outline;
    std::vector<std::shared_ptr<IRenderComponent>> drawList;
};

}
