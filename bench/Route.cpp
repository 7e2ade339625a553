#include "Route.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "app/InputManager.hpp"

namespace loam::bench {

namespace {

struct Leg {
    float seconds;
    /// sf::Keyboard::Unknown stands still.
    sf::Keyboard::Key walk;
    bool pet;
};

// From the farmer's start on the crossroads: east along the path, north through the gap in the
// paddock fence, round the paddock, back south-west past the beds to the pond and its water,
// then across the south of the garden and up the middle again.
const Leg kLegs[] = {
    {1.6f, sf::Keyboard::D, false},
    {2.2f, sf::Keyboard::W, false},
    {0.8f, sf::Keyboard::D, false},
    {2.4f, sf::Keyboard::S, false},
    {3.0f, sf::Keyboard::A, false},
    {0.8f, sf::Keyboard::Unknown, true},
    {1.2f, sf::Keyboard::S, false},
    {1.4f, sf::Keyboard::A, false},
    {1.0f, sf::Keyboard::S, false},
    {3.6f, sf::Keyboard::D, false},
    {2.5f, sf::Keyboard::W, false},
};

const sf::Keyboard::Key kWalkKeys[] = {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D};

int framesOf(const Leg& leg)
{
    return static_cast<int>(leg.seconds * static_cast<float>(Route::kFramesPerSecond) + 0.5f);
}

}

int Route::roundFrames()
{
    int frames = 0;
    for (const Leg& leg : kLegs)
        frames += framesOf(leg);
    return frames;
}

void Route::apply(int frame)
{
    int inRound = frame % roundFrames();
    const Leg* current = &kLegs[0];
    for (const Leg& leg : kLegs) {
        current = &leg;
        if (inRound < framesOf(leg))
            break;
        inRound -= framesOf(leg);
    }

    InputManager& input = InputManager::getInstance();
    for (const sf::Keyboard::Key key : kWalkKeys)
        input.setKeyDown(key, key == current->walk);
    input.setKeyDown(sf::Keyboard::E, current->pet);
    // Each tap is held for a few frames, as a finger does.
    input.setKeyDown(sf::Keyboard::Space, frame % 90 < 4);
    input.setMouseDown(sf::Mouse::Left, frame % 120 >= 60 && frame % 120 < 64);
}

}
