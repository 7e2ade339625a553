/*
 * Passes one frame's choices to the input manager, then clears them, so a key stays down only if
 * chosen again.
 */
#include "Hands.hpp"

#include "app/InputManager.hpp"

#include <SFML/Window/Mouse.hpp>

namespace loam::autoplay {

void Hands::apply()
{
    InputManager& input = InputManager::getInstance();
    // With no walking key chosen, all four are released.
    for (const sf::Keyboard::Key key : {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D})
        input.setKeyDown(key, key == walking);
    input.setKeyDown(sf::Keyboard::Space, space);
    input.setKeyDown(sf::Keyboard::E, pet);
    input.setMouseDown(sf::Mouse::Left, button);
    walking = sf::Keyboard::Unknown;
    space = false;
    pet = false;
    button = false;
}

}
