#pragma once

#include "app/GameState.hpp"

#include <SFML/Audio/Sound.hpp>

namespace loam {

class GameObject;

/// The game itself: builds the level on entry; each frame updates the
/// objects, resolves collisions, and applies the rules that involve several
/// kinds of object: watering, petting, the axe, cows eating, refilling the
/// can, and the end of the game.
class PlayState : public GameState {
public:
    void init() override;
    void exit() override;
    void update(float deltaTime) override;
    void draw() override;

    /// Squared distance between two objects' positions: the differences in
    /// float, as the positions are, each square and the sum in double, the result in float.
    static float distanceSquared(const GameObject& a, const GameObject& b);

private:
    void loadSounds();
    void loadLevel();
    void startMusicAndSounds();

    /// True when the game is over; the switch to the end screen has happened.
    bool checkEndOfGame(std::size_t plantsLeft);
    void water(GameObject& player);
    void petOrSwingAxe(GameObject& player);
    void letCowsEat();
    void refillAtTrigger();

    sf::Sound waterSound;
    sf::Sound axeSound;
    sf::Sound petSound;
    bool leftClickHeld = false;
    float interactionRangeSq = 1024.f;
    bool spaceHeld = false;
    /// Whether this game's level had any plant; a level without plants never ends by itself.
    bool hadPlants = false;
};

}
