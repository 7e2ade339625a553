/*
 * Prepares a menu test in two steps, so that a test can alter the files in between. SetUp writes
 * the pictures and the sound and opens the window; enterMenu then builds, registers and enters the
 * state, which is when the files are loaded.
 */
#pragma once

#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "states/MenuState.hpp"
#include "support/TestSupport.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace loam::test {

/// The menu's pictures and music as fixtures (no font: the menu never draws
/// text), the game window open, and the menu registered and entered the way
/// Game::init does it.
class MenuStateFixture : public ::testing::Test {
protected:
    static constexpr unsigned kButtonWidth = 200;
    static constexpr unsigned kButtonHeight = 80;

    void SetUp() override
    {
        resetGame();
        dir.addImage("Startscreen.png", 2000, 1200, sf::Color(90, 90, 90));
        dir.addImage("Play.png", kButtonWidth, playHeight, sf::Color::Green);
        dir.addImage("Options.png", kButtonWidth, kButtonHeight, sf::Color::Blue);
        dir.addImage("Exit.png", kButtonWidth, kButtonHeight, sf::Color::Red);
        dir.addSound("Sounds/8-bit-dream-land-142093.mp3", 1.f);
        // Kept as a plain pointer; the fixture does not own the window.
        window = &openGameWindow();
    }
    void TearDown() override
    {
        GameStateManager::getInstance().shutdown();
        resetGame();
    }

    void enterMenu()
    {
        menu = std::make_shared<MenuState>();
        GameStateManager::getInstance().registerState(StateName::Menu, menu);
        // SFML's own messages are swallowed, while what loading prints to standard output is kept
        // for the test.
        CaptureStream sfmlErrors(sf::err());
        CaptureStream out(std::cout);
        GameStateManager::getInstance().setState(StateName::Menu);
        loadReport = out.text();
    }

    // Used when SetUp writes Play's picture, so a derived fixture must set it in its constructor.
    unsigned playHeight = kButtonHeight;
    GameDir dir;
    sf::RenderWindow* window = nullptr;
    std::shared_ptr<MenuState> menu;
    std::string loadReport;
};

}
