#include "scene/CameraCmp.hpp"

#include "scene/DesignSpace.hpp"
#include "scene/GameObject.hpp"
#include "scene/SpriteAnimationCmp.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cstdlib>

namespace loam {

namespace {

/// Along one axis: the centre nearest `centre` of a view of `size` that stays within the map's
/// span, or the span's middle where the view is the larger.
float keptCentre(float centre, float size, float start, float length)
{
    if (size >= length)
        return start + length * 0.5f;
    return std::clamp(centre, start + size * 0.5f, start + length - size * 0.5f);
}

}

CameraCmp::CameraCmp(GameObject& owner, sf::RenderTarget& renderTarget, sf::Vector2f viewSize)
    : IRenderComponent(owner, renderTarget)
    , viewSize(viewSize)
{
}

bool CameraCmp::init()
{
    view.setSize(viewSize);
    // zoom() multiplies the current size, so setSize() must come first to keep a repeated init()
    // from shrinking the view again. At 0.42, a width of 1000 becomes 420.
    view.zoom(zoom);
    return true;
}

void CameraCmp::update(float deltaTime)
{
    if (const auto followed = target.lock()) {
        // Without an animation there is no frame to centre on, so the view stays put.
        if (const auto animation = followed->getComponent<SpriteAnimationCmp>()) {
            const sf::IntRect frame = animation->getSprite()->getTextureRect();
            const sf::Vector2f position = followed->getPosition();
            view.setCenter(position.x + static_cast<float>(frame.width) * 0.5f,
                position.y + static_cast<float>(frame.height) * 0.5f);
        }
    }

    keepViewWithinBounds();
    if (shaking) {
        const int dx = std::rand() % 11 - 5;
        const int dy = std::rand() % 11 - 5;
        view.move(static_cast<float>(dx), static_cast<float>(dy));
        shakeTime += deltaTime;
        if (shakeTime > 1.5f) {
            shakeTime = 0.f;
            shaking = false;
        }
    }
    // Kept before the shake too, so that at an edge the offsets pulling inwards still show.
    keepViewWithinBounds();
}

void CameraCmp::keepViewWithinBounds()
{
    if (bounds)
        view.setCenter(keptCentre(view.getCenter().x, view.getSize().x, bounds->left, bounds->width),
            keptCentre(view.getCenter().y, view.getSize().y, bounds->top, bounds->height));
}

sf::View CameraCmp::shownView() const
{
    return DesignSpace::fittedView(view, renderWindow.getSize());
}

void CameraCmp::draw()
{
    renderWindow.setView(shownView());
}

}
