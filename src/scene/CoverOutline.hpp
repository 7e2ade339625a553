#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

namespace sf {
class RenderTexture;
}

namespace loam {

class IRenderComponent;
class SpriteRenderCmp;

/// One sprite's outline, shown where something drawn after it in a frame covers it: a ring one
/// world pixel wide around its shape and a faint fill inside, both only over the covering
/// pixels. Where nothing covers the sprite, every pixel stays as the layers drew it. Sprites and
/// tile layers cover it; other drawings are taken to leave it in sight.
class CoverOutline {
public:
    static const sf::Color kColour;
    /// The fill's alpha; the ring is as opaque as the sprite's own pixels.
    static constexpr sf::Uint8 kFillAlpha = 96;

    CoverOutline();
    ~CoverOutline();

    /// The sprite to outline; an expired handle outlines nothing.
    void follow(std::weak_ptr<SpriteRenderCmp> sprite);
    /// Outlines nothing and lets go of its drawing surfaces.
    void forget();

    /// Called by the render manager before the first layer of a frame.
    void startFrame();
    /// Called for each component drawn in the frame, in drawing order.
    void drawn(const std::shared_ptr<IRenderComponent>& component);
    /// Called after the last layer: draws the outline over what covers the sprite, into the
    /// sprite's target in that target's current view.
    void finishFrame();

private:
    struct Surfaces;

    /// The followed sprite, once drawn in this frame.
    std::shared_ptr<SpriteRenderCmp> shown;
    std::weak_ptr<SpriteRenderCmp> followed;
    std::vector<std::shared_ptr<IRenderComponent>> covering;
    std::unique_ptr<Surfaces> surfaces;
    /// A target size whose surfaces could not be made: tried again only once the size changes,
    /// since every failed try costs a line of the graphics library's on standard error.
    sf::Vector2u refusedSize;
};

}
