#pragma once

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

#include "scene/GameObject.hpp"
#include "support/TestSupport.hpp"

namespace loam::test {

/// The three plant icon sheets (1 x 5 frames of 16 px) where the factory
/// looks for them.
void addIcons(const GameDir& dir, sf::Color sanity = sf::Color::Blue, sf::Color water = sf::Color::Cyan,
    sf::Color heart = sf::Color::White);

/// A tone of `seconds` cached as the sound buffer `key`.
void cacheSound(const GameDir& dir, const std::string& key, float seconds = 1.f);

/// The object's components as type names, most derived first; boxes say
/// whether they are solid or a trigger.
std::vector<std::string> componentNames(const GameObject& object);

}
