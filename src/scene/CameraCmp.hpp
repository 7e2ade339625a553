#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/View.hpp>

#include <memory>

namespace loam {

/// The play screen's zoomed view: follows the centre of its target's current
/// frame and can shake. draw() installs the view, fitted into the target's
/// design-space rectangle, for everything drawn after it; the render manager
/// calls it once a frame, before its first layer (RenderManager::setCamera).
class CameraCmp : public IRenderComponent {
public:
    CameraCmp(GameObject& owner, sf::RenderTarget& target, sf::Vector2f viewSize);

    bool init() override;
    void update(float deltaTime) override;
    void draw() override;

    void setTarget(std::weak_ptr<GameObject> followed) { target = std::move(followed); }
    /// Starts a 1.5 s shake; a request while one runs changes nothing.
    void shake() { shaking = true; }
    bool isShaking() const { return shaking; }
    const sf::View& getView() const { return view; }
    /// The view draw() installs: getView() fitted into the target's design-space rectangle.
    sf::View shownView() const;

private:
    sf::Vector2f viewSize;
    sf::View view;
    float shakeTime = 0.f;
    float zoom = 0.42f;
    bool shaking = false;
    std::weak_ptr<GameObject> target;
};

}
