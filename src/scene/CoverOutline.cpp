/*
 * Makes a sprite visible through whatever is drawn over it, as a ring and a faint fill that appear
 * only where it is covered. Components are reported to drawn in drawing order: those after the
 * followed sprite are gathered as covers. finishFrame then draws the covers on one surface and the
 * sprite's outline on another, scales the second by the alpha of the first and blends the result
 * onto the target. The surfaces are kept between frames and replaced when the target's size
 * changes.
 */
#include "scene/CoverOutline.hpp"

#include "scene/GameObject.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "scene/TileLayerCmp.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>

namespace loam {
namespace {

// Only the alpha is added: the surface was cleared to the outline's colour.
const sf::BlendMode kAddAlpha(sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add, sf::BlendMode::One,
    sf::BlendMode::One, sf::BlendMode::Add);
// Takes away alpha where the drawn pixel has some: an opaque pixel leaves 0, a transparent one
// changes nothing.
const sf::BlendMode kCutAlpha(sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add, sf::BlendMode::Zero,
    sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
// Scales what is there by the drawn pixel's alpha.
const sf::BlendMode kKeepWhereCovered(sf::BlendMode::Zero, sf::BlendMode::SrcAlpha, sf::BlendMode::Add,
    sf::BlendMode::Zero, sf::BlendMode::SrcAlpha, sf::BlendMode::Add);

/// Paints `area` (target pixels) with `colour` as it is, alpha included.
void fill(sf::RenderTexture& surface, const sf::IntRect& area, sf::Color colour)
{
    surface.setView(surface.getDefaultView());
    sf::RectangleShape shape(sf::Vector2f(static_cast<float>(area.width), static_cast<float>(area.height)));
    shape.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
    shape.setFillColor(colour);
    // Without blending the rectangle replaces what an earlier frame left; blended, a transparent
    // one would clear nothing.
    surface.draw(shape, sf::BlendNone);
}

void drawArea(sf::RenderTarget& into, const sf::Texture& from, const sf::IntRect& area, const sf::BlendMode& blend)
{
    // The area is in pixels, so the copy needs the default view; the caller's view is put back for
    // what is drawn next.
    const sf::View shown = into.getView();
    into.setView(into.getDefaultView());
    sf::Sprite part(from, area);
    part.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
    into.draw(part, blend);
    into.setView(shown);
}

/// The target's pixels the world rectangle `world` meets, a pixel to spare, within the target.
sf::IntRect pixelsOf(const sf::RenderTarget& target, const sf::FloatRect& world)
{
    const sf::Vector2i a = target.mapCoordsToPixel({world.left, world.top});
    const sf::Vector2i b = target.mapCoordsToPixel({world.left + world.width, world.top + world.height});
    const int width = static_cast<int>(target.getSize().x);
    const int height = static_cast<int>(target.getSize().y);
    const int left = std::clamp(std::min(a.x, b.x) - 1, 0, width);
    const int top = std::clamp(std::min(a.y, b.y) - 1, 0, height);
    const int right = std::clamp(std::max(a.x, b.x) + 2, 0, width);
    const int bottom = std::clamp(std::max(a.y, b.y) + 2, 0, height);
    // Right and bottom are exclusive: corners at x 10 and 20 give left 9, right 22 and a width of
    // 13. An area wholly outside the target comes out with no width or height.
    return {left, top, right - left, bottom - top};
}

sf::FloatRect grown(sf::FloatRect area, float by)
{
    return {area.left - by, area.top - by, area.width + 2.f * by, area.height + 2.f * by};
}

}

const sf::Color CoverOutline::kColour(255, 246, 214);

struct CoverOutline::Surfaces {
    /// What is drawn over the sprite: only its alpha counts.
    sf::RenderTexture covers;
    /// The ring and the fill, in the outline's colour.
    sf::RenderTexture outline;
    sf::Vector2u size;
};

CoverOutline::CoverOutline() = default;
CoverOutline::~CoverOutline() = default;

void CoverOutline::follow(std::weak_ptr<SpriteRenderCmp> sprite)
{
    followed = std::move(sprite);
}

void CoverOutline::forget()
{
    followed.reset();
    startFrame();
    surfaces.reset();
}

void CoverOutline::startFrame()
{
    shown.reset();
    covering.clear();
}

void CoverOutline::drawn(const std::shared_ptr<IRenderComponent>& component)
{
    // What comes before the followed sprite lies beneath it and cannot cover it, so it is passed
    // over.
    if (!shown) {
        const auto sprite = followed.lock();
        if (sprite && sprite == component) {
            shown = sprite;
            covering.clear();
        }
        return;
    }
    // Other parts of the sprite's own object do not count as covers, nor does anything drawn to
    // another target, whose pixels do not line up with these.
    if (&component->getGameObject() != &shown->getGameObject()
        && &component->getRenderTarget() == &shown->getRenderTarget())
        covering.push_back(component);
}

// Must run while the target still has the view the sprites were drawn with, because both the pixel
// area and the surfaces take it from there.
void CoverOutline::finishFrame()
{
    if (!shown || covering.empty()) {
        startFrame();
        return;
    }
    const sf::Sprite& body = *shown->getSprite();
    // The ring reaches a world pixel beyond the body.
    const sf::FloatRect reach = grown(body.getGlobalBounds(), 1.f);

    std::vector<const sf::Drawable*> over;
    for (const auto& component : covering) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderCmp*>(component.get())) {
            if (sprite->getSprite()->getGlobalBounds().intersects(reach))
                over.push_back(sprite->getSprite().get());
        } else if (const auto* layer = dynamic_cast<const TileLayerCmp*>(component.get())) {
            for (const TileSprite& tile : layer->getData().tiles) {
                if (tile.sprite->getGlobalBounds().intersects(reach))
                    over.push_back(tile.sprite.get());
            }
        }
    }
    sf::RenderTarget& target = shown->getRenderTarget();
    const sf::IntRect area = pixelsOf(target, reach);
    startFrame();
    if (over.empty() || area.width <= 0 || area.height <= 0)
        return;

    if (!surfaces || surfaces->size != target.getSize()) {
        // A size the surfaces could not be created at is not tried again, which would otherwise
        // repeat the failing allocation every frame.
        if (target.getSize() == refusedSize)
            return;
        surfaces = std::make_unique<Surfaces>();
        surfaces->size = target.getSize();
        if (!surfaces->covers.create(target.getSize().x, target.getSize().y)
            || !surfaces->outline.create(target.getSize().x, target.getSize().y)) {
            surfaces.reset();
            refusedSize = target.getSize();
            return;
        }
    }
    // Both surfaces take the target's view, so every covering pixel lands where the target has it.
    const sf::View view = target.getView();

    sf::RenderTexture& covers = surfaces->covers;
    fill(covers, area, sf::Color::Transparent);
    covers.setView(view);
    for (const sf::Drawable* drawable : over)
        covers.draw(*drawable);
    // Finishes the drawing, without which the texture read below would not be up to date.
    covers.display();

    sf::RenderTexture& outline = surfaces->outline;
    fill(outline, area, sf::Color(kColour.r, kColour.g, kColour.b, 0));
    outline.setView(view);
    sf::Sprite shape(body);
    // Drops the body's own tint, so that only its texture decides the outline's alpha.
    shape.setColor(sf::Color::White);
    const sf::Vector2f at = body.getPosition();
    // Four copies, each a world pixel to one side, add up to a shape one pixel larger than the
    // body. Cutting the body out leaves the ring, and the last draw fills the hole faintly: an
    // opaque inner pixel goes from 255 to 0 to kFillAlpha, while a ring pixel beside it stays at
    // 255.
    for (const sf::Vector2f step : {sf::Vector2f(1.f, 0.f), sf::Vector2f(-1.f, 0.f), sf::Vector2f(0.f, 1.f),
             sf::Vector2f(0.f, -1.f)}) {
        shape.setPosition(at + step);
        outline.draw(shape, kAddAlpha);
    }
    shape.setPosition(at);
    outline.draw(shape, kCutAlpha);
    shape.setColor(sf::Color(255, 255, 255, kFillAlpha));
    outline.draw(shape, kAddAlpha);
    // Where nothing covers the sprite the alpha drops to 0, so the outline vanishes there; under
    // an opaque cover it stays as it is.
    drawArea(outline, covers.getTexture(), area, kKeepWhereCovered);
    outline.display();

    drawArea(target, outline.getTexture(), area, sf::BlendAlpha);
}

}
