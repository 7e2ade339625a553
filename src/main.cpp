#include "app/Game.hpp"

#include <memory>

int main()
{
    auto game = std::make_unique<loam::Game>();
    const int status = game->run();
    game.reset();
    return status;
}
