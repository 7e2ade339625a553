#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <string>
#include <vector>

namespace loam {

/// Soft rings on the ground under what the farmer reaches where he stands: the plants he would
/// pet or water and the cows his axe would send home. The play state tells it, every update,
/// what lies in reach by the garden's own rule; it draws in the world's view, under the objects.
class ReachMarks : public IRenderComponent {
public:
    enum class Kind { Plant, Cow };

    struct Mark {
        Kind kind = Kind::Plant;
        /// The marked object's id.
        std::string of;
        /// The ring's bounds in world pixels, at the foot of the object's sprite.
        sf::FloatRect ring;
    };

    ReachMarks(GameObject& owner, sf::RenderTarget& target);

    bool init() override { return true; }
    void update(float) override {}
    void draw() override;

    /// Forgets the marks of the previous update.
    void clear() { marks.clear(); }
    void mark(Kind kind, const GameObject& object);
    const std::vector<Mark>& shown() const { return marks; }

    /// The bounds of an object's sprite in world pixels; an empty box at its position when it has none.
    static sf::FloatRect figureOf(const GameObject& object);
    /// The patch of ground an object stands on, at the foot of its sprite, in world pixels: a
    /// ring's bounds, and where what happens to the object on the ground shows.
    static sf::FloatRect groundUnder(const GameObject& object);

private:
    std::vector<Mark> marks;
    sf::ConvexShape ring;
};

}
