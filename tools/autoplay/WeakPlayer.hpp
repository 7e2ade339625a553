#pragma once

#include "Farmhand.hpp"

#include <memory>

namespace loam {
class GameObject;
}

namespace loam::autoplay {

/// A farmer in his first game who still tends: he goes to the plant that looks worst, waters it
/// once its water is low and pets it until its heart is up, then looks round a moment before he
/// picks the next. He saves no time: he walks to a plant he can no longer save, goes to the water
/// only once the can is empty, pets only the plant in hand, and minds a cow only once it eats at
/// that plant.
class WeakPlayer : public Farmhand {
public:
    /// Reads the level that is loaded now.
    WeakPlayer() = default;

    /// Chooses this frame's input from what the garden shows and hands it to the game.
    void act();

private:
    /// The plant that looks worst: the lowest of any plant's water and heart.
    static std::shared_ptr<GameObject> worstPlant();
    /// A cow eating at the plant, or none.
    static std::shared_ptr<GameObject> cowAt(const GameObject& plant);

    std::weak_ptr<GameObject> plant;
    /// Frames he still looks round before he picks the next plant.
    int pause = 0;
};

}
