/*
 * Plays one game without drawing and notes when the first warning, the first loss and the end
 * came. Each frame runs in a fixed order: the chosen player sets his input, the manual clock moves
 * on, the play state updates, and only then is the garden looked at. An idle game has neither
 * player, so no input is given.
 */
#include "GameRun.hpp"

#include "StrongPlayer.hpp"
#include "WeakPlayer.hpp"
#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayState.hpp"

#include <memory>
#include <optional>

namespace loam::autoplay {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Garden {
    std::size_t plants = 0;
    bool warning = false;
};

// A plant without the behaviour component still counts as a plant but cannot raise the warning.
Garden look()
{
    Garden garden;
    for (const auto& plant : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant)) {
        ++garden.plants;
        // A plant that is past its warning has shown it.
        if (const auto behaviour = plant->getComponent<PlantAICmp>())
            garden.warning = garden.warning || behaviour->state != PlantAICmp::Wandering;
    }
    return garden;
}

}

PlayedGame GameRun::play(const std::string& mapFile, Player player, double maxSeconds)
{
    TimeSource::useManual();
    Game::bindActions();
    LevelChoice::getInstance().chooseFile(mapFile);
    const std::shared_ptr<PlayState> playState = Game::registerStates().play;
    GameStateManager& states = GameStateManager::getInstance();
    states.setState(StateName::Play);

    // Made only after the play state is set, because a player's walker reads the level's solid
    // objects when it is constructed.
    std::optional<StrongPlayer> strong;
    std::optional<WeakPlayer> weak;
    if (player == Player::Strong)
        strong.emplace();
    if (player == Player::Weak)
        weak.emplace();
    const std::size_t plantsAtStart = look().plants;

    PlayedGame record;
    // The cast drops a part frame: 0.11 seconds is 6.6 frames, so 6 are played.
    const long frames = static_cast<long>(maxSeconds / kFrame);
    for (long frame = 1; frame <= frames; ++frame) {
        if (strong)
            strong->act();
        if (weak)
            weak->act();
        TimeSource::advance(sf::seconds(kFrame));
        playState->update(kFrame);
        // Multiplied from the frame number, not summed, so rounding errors do not pile up; frame
        // 90 is 1.5 seconds.
        const double now = static_cast<double>(frame) * kFrame;
        // Checked before the garden is counted, so objects are looked at only while play is still
        // the current state.
        if (states.getCurrentState() != playState) {
            record.survived = now;
            record.ended = true;
            // The loss that ends the game is the first one when a whole bed goes at once.
            if (record.firstLoss < 0.0)
                record.firstLoss = now;
            break;
        }
        const Garden garden = look();
        if (garden.warning && record.firstWarning < 0.0)
            record.firstWarning = now;
        if (garden.plants < plantsAtStart && record.firstLoss < 0.0)
            record.firstLoss = now;
    }
    if (!record.ended)
        record.survived = maxSeconds;
    states.shutdown();
    return record;
}

}
