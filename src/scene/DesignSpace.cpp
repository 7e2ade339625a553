/*
 * Maps between window pixels and the fixed design space. pixelRect() computes the centred
 * rectangle that fits, and the viewport, the pointer conversion and the clearing all build on it,
 * so drawing and input agree on where the space lies.
 */
#include "scene/DesignSpace.hpp"

#include "scene/DrawStats.hpp"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>
#include <cmath>

namespace loam {

const sf::Color DesignSpace::barColor(24, 24, 24);

sf::IntRect DesignSpace::pixelRect(sf::Vector2u windowSize)
{
    if (windowSize.x == 0 || windowSize.y == 0)
        return {};
    // The tighter axis sets the scale. A 1280 x 1024 window gives min(0.667, 0.948), so the space
    // fills 1280 x 720 pixels with its top at (1024 - 720) / 2 = 152.
    const double scale = std::min(static_cast<double>(windowSize.x) / width, static_cast<double>(windowSize.y) / height);
    const int fittedWidth = std::min(static_cast<int>(windowSize.x), static_cast<int>(std::lround(width * scale)));
    const int fittedHeight = std::min(static_cast<int>(windowSize.y), static_cast<int>(std::lround(height * scale)));
    return {(static_cast<int>(windowSize.x) - fittedWidth) / 2, (static_cast<int>(windowSize.y) - fittedHeight) / 2,
        fittedWidth, fittedHeight};
}

sf::FloatRect DesignSpace::viewport(sf::Vector2u windowSize)
{
    const sf::IntRect pixels = pixelRect(windowSize);
    // An empty window gets the full viewport, which also avoids dividing by zero below.
    if (pixels.width == 0 || pixels.height == 0)
        return {0.f, 0.f, 1.f, 1.f};
    const auto w = static_cast<float>(windowSize.x);
    const auto h = static_cast<float>(windowSize.y);
    return {static_cast<float>(pixels.left) / w, static_cast<float>(pixels.top) / h,
        static_cast<float>(pixels.width) / w, static_cast<float>(pixels.height) / h};
}

sf::View DesignSpace::view(sf::Vector2u windowSize)
{
    return fittedView(sf::View(sf::FloatRect(area())), windowSize);
}

sf::View DesignSpace::fittedView(const sf::View& area, sf::Vector2u windowSize)
{
    sf::View fitted = area;
    fitted.setViewport(viewport(windowSize));
    return fitted;
}

std::optional<sf::Vector2f> DesignSpace::toDesign(sf::Vector2i pixel, sf::Vector2u windowSize)
{
    const sf::IntRect pixels = pixelRect(windowSize);
    // An empty rectangle contains no pixel, so the divisions below never see a zero size. In a
    // 1280 x 1024 window, pixel (640, 512) becomes (960, 540).
    if (!pixels.contains(pixel))
        return std::nullopt;
    return sf::Vector2f(static_cast<float>(pixel.x - pixels.left) * width / static_cast<float>(pixels.width),
        static_cast<float>(pixel.y - pixels.top) * height / static_cast<float>(pixels.height));
}

void DesignSpace::clear(sf::RenderTarget& target, bool spaceCovered)
{
    const sf::Vector2u size = target.getSize();
    const sf::IntRect fitted = pixelRect(size);
    // No bars: one clear does the whole target. An empty target ends up here too.
    if (fitted == sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y))) {
        if (!spaceCovered)
            target.clear(sf::Color::Black);
        return;
    }
    // A clear ignores the viewport, so the fitted rectangle is filled over the bars' colour.
    target.clear(barColor);
    if (spaceCovered)
        return;
    // The rectangle is given in pixels, so a view of one unit per pixel replaces the caller's view
    // until it is drawn.
    const sf::View shown = target.getView();
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    sf::RectangleShape space(sf::Vector2f(static_cast<float>(fitted.width), static_cast<float>(fitted.height)));
    space.setPosition(static_cast<float>(fitted.left), static_cast<float>(fitted.top));
    space.setFillColor(sf::Color::Black);
    target.draw(space);
    DrawStats::addDrawCall();
    target.setView(shown);
}

}
