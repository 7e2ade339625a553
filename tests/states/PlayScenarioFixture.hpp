#pragma once

#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "game/Game.hpp"
#include "level/LevelFixtures.hpp"
#include "platform/GameFolder.hpp"
#include "platform/TimeSource.hpp"
#include "scene/GameObject.hpp"
#include "scene/GameObjectManager.hpp"
#include "states/EndState.hpp"
#include "states/LevelChoice.hpp"
#include "states/LevelSelectState.hpp"
#include "states/MenuState.hpp"
#include "states/PlayState.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace loam::test {

/// The shipped level's map, its tileset images named by full path, so that a copy saved in a
/// folder of a test's own still finds them.
inline json shippedLevelToCopy()
{
    std::ifstream shipped(GameFolder::resolve(LevelChoice::kShippedLevel));
    std::stringstream text;
    text << shipped.rdbuf();
    json level = json::parse(text.str());
    const std::filesystem::path shippedFolder = std::filesystem::path(LevelChoice::kShippedLevel).parent_path();
    for (json& tileset : level["tilesets"])
        tileset["image"] = std::filesystem::absolute(shippedFolder / tileset["image"].get<std::string>()).string();
    return level;
}

/// The whole game as Game::init leaves it, on whatever assets the working
/// directory leads to (the shipped ones from build/bin): the window open, the
/// actions bound, the states registered, the manual clock in use.
/// Input goes through Game::handleEvent, as the frame loop delivers it.
class PlayScenarioFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    /// Six beds of four on the shipped level.
    static constexpr std::size_t kShippedPlants = 24;

    void SetUp() override
    {
        resetGame();
        window = &openGameWindow();
        Game::bindActions();
        const Game::States made = Game::registerStates();
        menu = made.menu;
        play = made.play;
        end = made.end;
        levels = made.levels;
    }
    void TearDown() override
    {
        GameStateManager::getInstance().shutdown();
        resetGame();
    }

    /// Enters a state the way the game's own switches do; returns what went to
    /// std::cout, std::cerr and sf::err() meanwhile.
    std::string enter(const std::string& state)
    {
        CaptureStream out(std::cout);
        CaptureStream errors(std::cerr);
        CaptureStream sfmlErrors(sf::err());
        GameStateManager::getInstance().setState(state);
        return out.text() + errors.text() + sfmlErrors.text();
    }

    static void press(sf::Keyboard::Key key) { keyEvent(sf::Event::KeyPressed, key); }
    static void release(sf::Keyboard::Key key) { keyEvent(sf::Event::KeyReleased, key); }
    static void pressButton() { buttonEvent(sf::Event::MouseButtonPressed); }
    static void releaseButton() { buttonEvent(sf::Event::MouseButtonReleased); }

    bool current(const std::shared_ptr<GameState>& state) const
    {
        return GameStateManager::getInstance().getCurrentState() == state;
    }

    /// Runs frames until `done` holds after one, at most `maxSeconds` of
    /// simulated time; returns whether it came to hold.
    static bool runUntil(const std::function<bool()>& done, float maxSeconds)
    {
        const int limit = static_cast<int>(maxSeconds / kFrame);
        for (int frame = 0; frame < limit; ++frame) {
            runFrames(1, kFrame);
            if (done())
                return true;
        }
        return false;
    }

    static std::shared_ptr<GameObject> object(const std::string& id)
    {
        return GameObjectManager::getInstance().getGameObject(id);
    }
    static std::vector<std::shared_ptr<GameObject>> objectsOfType(ObjectType type)
    {
        return GameObjectManager::getInstance().getLiveObjectsByType(type);
    }

    /// A game from the start screen on the chosen level, lost after `seconds` of play and half
    /// a second more: all but eleven of the shipped level's plants taken.
    void playAndLose(int seconds)
    {
        enter(StateName::Menu);
        enter(StateName::Play);
        ASSERT_TRUE(current(play));
        TimeSource::advance(sf::seconds(static_cast<float>(seconds) + 0.5f));
        removePlants(kShippedPlants - 11);
        test::runFrames(1);
        ASSERT_TRUE(current(end));
    }

    /// Marks `count` plants for removal; they go in the next frame's object pass.
    static void removePlants(std::size_t count)
    {
        std::vector<std::shared_ptr<GameObject>> plants = objectsOfType(ObjectType::Plant);
        plants.resize(std::min(count, plants.size()));
        for (const auto& plant : plants)
            plant->markForDelete();
    }

    sf::RenderWindow* window = nullptr;
    std::shared_ptr<MenuState> menu;
    std::shared_ptr<PlayState> play;
    std::shared_ptr<EndState> end;
    std::shared_ptr<LevelSelectState> levels;

private:
    static void keyEvent(sf::Event::EventType type, sf::Keyboard::Key key)
    {
        sf::Event event {};
        event.type = type;
        event.key.code = key;
        Game::handleEvent(event);
    }
    static void buttonEvent(sf::Event::EventType type)
    {
        sf::Event event {};
        event.type = type;
        event.mouseButton.button = sf::Mouse::Left;
        Game::handleEvent(event);
    }
};

}
