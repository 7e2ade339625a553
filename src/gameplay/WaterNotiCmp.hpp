#pragma once

#include "scene/IRenderComponent.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace loam {

/// The watering can's bar beside the farmer: a 15 x 3 frame with a fill of
/// charges / capacity of its width. The play state spends and refills charges.
class WaterNotiCmp : public IRenderComponent {
public:
    /// `offset` places the bar's top-left corner relative to the owner's position.
    WaterNotiCmp(GameObject& owner, sf::RenderTarget& target, int capacity, int charges, sf::Vector2f offset);

    bool init() override;
    void update(float deltaTime) override;
    void draw() override;

    int getCharges() const { return charges; }
    void setCharges(int value) { charges = value; }
    int getCapacity() const { return capacity; }

    const sf::RectangleShape& getBackground() const { return background; }
    const sf::RectangleShape& getFill() const { return fill; }

private:
    int capacity;
    int charges;
    sf::Vector2f offset;
    sf::RectangleShape background;
    sf::RectangleShape fill;
    /// One white texel: the bar draws as plain colour, but changing to and from the sprites'
    /// textures costs the renderer less than changing to no texture.
    sf::Texture white;
};

}
