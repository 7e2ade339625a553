#pragma once

#include "scene/IComponent.hpp"

namespace sf {
class RenderTarget;
}

namespace loam {

/// A component that draws; the render manager's layers call draw() once per frame.
class IRenderComponent : public IComponent {
public:
    IRenderComponent(GameObject& owner, sf::RenderTarget& target)
        : IComponent(owner)
        , renderWindow(target)
    {
    }

    virtual void draw() = 0;

    sf::RenderTarget& getRenderTarget() const { return renderWindow; }

protected:
    /// The window (or, in tests and tools, a render texture) this component draws into.
    sf::RenderTarget& renderWindow;
};

}
