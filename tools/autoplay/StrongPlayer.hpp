#pragma once

#include "Farmhand.hpp"

#include <SFML/System/Vector2.hpp>

#include <set>
#include <string>

namespace loam {
class GameObject;
class PlantCmp;
}

namespace loam::autoplay {

/// A farmer who plays as a good player does: he reads every plant's needs, tends the bed whose
/// plants will fail first until each of its plants is watered and petted, and sets off for the
/// next plant as soon as the one in hand needs only the pet key he holds down. He fills the can
/// before it runs dry, when few charges are left or the water is on his way, meets a cow that
/// is about to arrive at a plant near him before it eats, and sends eating cows home.
class StrongPlayer : public Farmhand {
public:
    /// Reads the level that is loaded now.
    StrongPlayer();

    /// Chooses this frame's input from what the garden shows and hands it to the game.
    void act();

private:
    /// The cow to go for: one that eats, or one about to arrive where he can meet it; none.
    std::shared_ptr<GameObject> cowToMeet(const GameObject& player);
    void shoo(const GameObject& player, const GameObject& cow);
    /// False when every plant of the bed is looked after, or will be by the pet key held.
    bool tend(const GameObject& player, const std::string& bed, int charges);

    /// The plant he is on his way to.
    std::string bed;
    /// The cow he walks to, and for how many frames he has.
    std::string chased;
    int chaseFrames = 0;
    /// Cows he could not reach; forgotten once they are home again.
    std::set<std::string> unreachable;
    /// The button was pressed in the previous frame; the pet key stays up once more.
    bool afterClick = false;
};

}
