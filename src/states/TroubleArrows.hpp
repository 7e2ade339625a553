#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace loam {

/// Arrows at the edge of the play view, each pointing at trouble the view does not show: a plant
/// that warns (or already swells to burst) and a cow that eats. The kinds differ in shape, not only
/// in colour: a plant's arrow carries a leaf on its badge, a cow's a pair of horns. They are drawn
/// in the design space over the garden, as the strip is.
class TroubleArrows {
public:
    enum class Kind { Plant, Cow };
    struct Arrow {
        Kind kind = Kind::Plant;
        /// The badge's middle, in the design space, on the edge of arrowArea().
        sf::Vector2f at;
        /// Where the thing is, in the design space: outside the view, so outside the design space.
        sf::Vector2f towards;
    };

    /// Aims an arrow at each object in trouble now whose middle `world`, as `target` shows it,
    /// leaves out; none for what the view shows. Where arrows of one kind would cover each other
    /// (the plants of one bed), the first stands for them all.
    void aim(const sf::RenderTarget& target, const sf::View& world);
    /// No arrow shown, as while paused.
    void clear() { arrows.clear(); }
    const std::vector<Arrow>& shown() const { return arrows; }

    /// The rectangle the badges' middles lie on: inside the design space's edge, and below the
    /// strip and the notice of a lost plant at the top.
    static sf::FloatRect arrowArea();
    /// Where on arrowArea()'s edge the arrow towards `point` (outside it) lies: on the line from
    /// the area's middle to the point.
    static sf::Vector2f edgePoint(sf::Vector2f point);

    /// Draws the arrows aimed; the target's view is the design space's.
    void draw(sf::RenderTarget& target) const;
    static void draw(sf::RenderTarget& target, const Arrow& arrow);

private:
    std::vector<Arrow> arrows;
};

}
