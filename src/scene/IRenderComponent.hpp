#pragma once

#include "scene/IComponent.hpp"

#include <SFML/Graphics/Rect.hpp>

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

    /// Whether nothing drawn before this component can show anywhere in `area` (world
    /// coordinates): draw() gives every pixel there an opaque colour, or leaves it to a later
    /// opaque tile that paints it wholly. Saying no is always safe.
    virtual bool paintsOpaquely(const sf::FloatRect& area) const
    {
        (void)area;
        return false;
    }

    /// Whether its layer draws it after everything else there (in the layer's order among its
    /// kind), as a label that nothing of its layer may hide.
    virtual bool drawnOverItsLayer() const { return false; }

    sf::RenderTarget& getRenderTarget() const { return renderWindow; }

protected:
    /// The window (or, in tests and tools, a render texture) this component draws into.
    sf::RenderTarget& renderWindow;
};

}
