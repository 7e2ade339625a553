#pragma once

#include "Hands.hpp"
#include "Walker.hpp"

#include <SFML/System/Vector2.hpp>

#include <set>
#include <string>

namespace loam {
class GameObject;
}

namespace loam::autoplay {

/// A farmer who plays well: he reads every plant's needs, tends the bed whose plants will fail
/// first until each of its plants is watered and petted, refills at the water when the can is
/// empty or while nothing presses, and sends eating cows home. He holds the pet key whenever his
/// hands are free, so every plant he passes is petted.
class StrongPlayer {
public:
    /// Reads the level that is loaded now.
    StrongPlayer();

    /// Chooses this frame's input from what the garden shows and hands it to the game.
    void act();

private:
    /// Walks the farmer towards standing with his position at `position`.
    void walkTo(const GameObject& player, sf::Vector2f position);
    void shoo(const GameObject& player, const GameObject& cow);
    void refill(const GameObject& player);
    /// False when every plant of the bed is looked after.
    bool tend(const GameObject& player, const std::string& bed, int charges);

    Walker walker;
    Hands hands;
    std::string bed;
    /// The eating cow he walks to, and for how many frames he has.
    std::string chased;
    int chaseFrames = 0;
    /// Eating cows he could not reach; forgotten once they stop eating.
    std::set<std::string> unreachable;
    /// Frames left in which a press (space or the button) must stay released before the next.
    int releaseFrames = 0;
    /// The button was pressed in the previous frame; the pet key stays up once more.
    bool afterClick = false;
};

}
