#include "Route.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "app/InputManager.hpp"

namespace loam::bench {

namespace {

enum class Act { None, Water, Pet, Axe, Refill };

struct Leg {
    float seconds;
    /// sf::Keyboard::Unknown stands still.
    sf::Keyboard::Key walk;
    Act act;
};

// One round from the farmer's start on the crossroads, at 150 pixels a second, back to the
// start: east along the path, north through the gap in the paddock fence, past the cows (a
// swing of the axe), south past the third bed (watering and petting), west and south to the
// fourth bed, north up the east side, then west to the pond's water to refill the can. The
// tools are only used standing, since a tool holds the farmer still while it plays.
const Leg kLegs[] = {
    {1.63f, sf::Keyboard::D, Act::None},
    {1.40f, sf::Keyboard::W, Act::None},
    {0.67f, sf::Keyboard::D, Act::None},
    {0.80f, sf::Keyboard::Unknown, Act::Axe},
    {0.67f, sf::Keyboard::A, Act::None},
    {2.47f, sf::Keyboard::S, Act::None},
    {0.67f, sf::Keyboard::A, Act::None},
    {0.80f, sf::Keyboard::Unknown, Act::Water},
    {0.80f, sf::Keyboard::Unknown, Act::Pet},
    {1.20f, sf::Keyboard::A, Act::None},
    {0.93f, sf::Keyboard::S, Act::None},
    {2.40f, sf::Keyboard::D, Act::None},
    {2.00f, sf::Keyboard::W, Act::None},
    {2.16f, sf::Keyboard::A, Act::None},
    {1.44f, sf::Keyboard::A, Act::None},
    {0.93f, sf::Keyboard::S, Act::None},
    {0.80f, sf::Keyboard::Unknown, Act::Refill},
    {0.93f, sf::Keyboard::W, Act::None},
    {1.44f, sf::Keyboard::D, Act::None},
};

const sf::Keyboard::Key kWalkKeys[] = {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D};

// A tap holds its key or button this many frames, as a finger does.
constexpr int kTapFrames = 4;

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
    int inLeg = frame % roundFrames();
    const Leg* current = &kLegs[0];
    for (const Leg& leg : kLegs) {
        current = &leg;
        if (inLeg < framesOf(leg))
            break;
        inLeg -= framesOf(leg);
    }

    InputManager& input = InputManager::getInstance();
    for (const sf::Keyboard::Key key : kWalkKeys)
        input.setKeyDown(key, key == current->walk);
    const bool tap = inLeg < kTapFrames;
    input.setKeyDown(sf::Keyboard::E, current->act == Act::Pet);
    input.setKeyDown(sf::Keyboard::Space, current->act == Act::Refill || (current->act == Act::Water && tap));
    input.setMouseDown(sf::Mouse::Left, current->act == Act::Axe && tap);
}

}
