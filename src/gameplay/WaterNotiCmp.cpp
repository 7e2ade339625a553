/*
 * Draws the watering can's level as two rectangles with a common top-left corner, the fill over
 * the background. init sets sizes, colours and the shared texture; each update then scales the
 * fill and moves both with the owner, and draw only submits them.
 */
#include "gameplay/WaterNotiCmp.hpp"

#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace loam {

WaterNotiCmp::WaterNotiCmp(GameObject& owner, sf::RenderTarget& target, int capacity, int charges, sf::Vector2f offset)
    : IRenderComponent(owner, target)
    , capacity(capacity)
    , charges(charges)
    , offset(offset)
    , background(sf::Vector2f(0.f, 0.f))
    , fill(sf::Vector2f(0.f, 0.f))
{
}

bool WaterNotiCmp::init()
{
    background.setSize(sf::Vector2f(15.f, 3.f));
    background.setFillColor(sf::Color(30, 30, 30, 200));
    fill.setSize(sf::Vector2f(15.f, 2.f));
    fill.setFillColor(sf::Color(0, 130, 252, 255));
    // If the texel cannot be created, the shapes stay untextured and still draw as plain colour,
    // so init succeeds.
    if (white.create(1, 1)) {
        const sf::Uint8 texel[] = {255, 255, 255, 255};
        white.update(texel);
        background.setTexture(&white, true);
        fill.setTexture(&white, true);
    }
    return true;
}

void WaterNotiCmp::update(float)
{
    // A can that holds nothing shows an empty bar rather than divide by zero.
    const float share = capacity > 0 ? static_cast<float>(charges) / static_cast<float>(capacity) : 0.f;
    // With 3 of 5 charges the share is 0.6 and the fill 9 of 15 wide.
    fill.setSize(sf::Vector2f(share * background.getSize().x, fill.getSize().y));

    const sf::Vector2f corner = gameObject.getPosition() + offset;
    background.setPosition(corner);
    fill.setPosition(corner);
}

void WaterNotiCmp::draw()
{
    renderWindow.draw(background, sf::RenderStates::Default);
    DrawStats::addDrawCall();
    renderWindow.draw(fill, sf::RenderStates::Default);
    DrawStats::addDrawCall();
}

}
