#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/View.hpp>

#include <memory>
#include <optional>

namespace loam {

/// The play screen's zoomed view: follows the centre of its target's current
/// frame and can shake. draw() installs the view, fitted into the target's
/// design-space rectangle, for everything drawn after it; the render manager
/// calls it once a frame, before its first layer (RenderManager::setCamera). Given the map's
/// area, it never shows what lies beyond it: along a side where the map is larger than the view
/// the view stops at the map's edges, along one where it is smaller it is centred on the map.
class CameraCmp : public IRenderComponent {
public:
    CameraCmp(GameObject& owner, sf::RenderTarget& target, sf::Vector2f viewSize);

    bool init() override;
    void update(float deltaTime) override;
    void draw() override;

    void setTarget(std::weak_ptr<GameObject> followed) { target = std::move(followed); }
    /// The area, in world pixels, the view keeps to from the next update on.
    void keepWithin(const sf::FloatRect& area) { bounds = area; }
    /// Starts a 1.5 s shake; a request while one runs changes nothing.
    void shake() { shaking = true; }
    bool isShaking() const { return shaking; }
    const sf::View& getView() const { return view; }
    /// The view draw() installs: getView() fitted into the target's design-space rectangle.
    sf::View shownView() const;

private:
    void keepViewWithinBounds();

    sf::Vector2f viewSize;
    sf::View view;
    float shakeTime = 0.f;
    float zoom = 0.42f;
    bool shaking = false;
    std::weak_ptr<GameObject> target;
    std::optional<sf::FloatRect> bounds;
};

}
