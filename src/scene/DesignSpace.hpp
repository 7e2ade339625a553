#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>

namespace loam {

/// Every screen is laid out in one fixed 1920 x 1080 design space. A window
/// of any size shows it scaled uniformly to fit and centred, with bars on the
/// sides or at top and bottom where the aspects differ; on a 1920 x 1080
/// window it is drawn 1:1.
class DesignSpace {
public:
    static constexpr unsigned width = 1920;
    static constexpr unsigned height = 1080;
    /// The bars beside or above and below the fitted space: a dark neutral grey.
    static const sf::Color barColor;

    /// The design space itself, (0, 0, 1920, 1080): what a full-screen picture shows of its texture.
    static sf::IntRect area() { return {0, 0, static_cast<int>(width), static_cast<int>(height)}; }
    /// The window pixels the design space fills: whole pixels, centred.
    static sf::IntRect pixelRect(sf::Vector2u windowSize);
    /// The same rectangle as an sf::View viewport (fractions of the window).
    static sf::FloatRect viewport(sf::Vector2u windowSize);
    /// A view over the whole design space, fitted into the window.
    static sf::View view(sf::Vector2u windowSize);
    /// A view over `area` (world or design coordinates) shown in the fitted rectangle.
    static sf::View fittedView(const sf::View& area, sf::Vector2u windowSize);
    /// The design position under a window pixel; none on a bar.
    static std::optional<sf::Vector2f> toDesign(sf::Vector2i pixel, sf::Vector2u windowSize);
    /// Clears the fitted rectangle to opaque black, as every screen starts
    /// its frame, and the bars around it to barColor; keeps the target's view.
    /// `spaceCovered`: what the frame draws first paints all of the fitted
    /// rectangle opaquely, so only the bars need clearing (and nothing at all
    /// where there are none).
    static void clear(sf::RenderTarget& target, bool spaceCovered = false);
};

}
