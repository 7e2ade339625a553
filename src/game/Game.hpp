#pragma once

#include "app/CommandLine.hpp"
#include "app/DrawGate.hpp"
#include "app/GameWindow.hpp"
#include "app/Settings.hpp"
#include "platform/Clock.hpp"
#include "platform/FramePacer.hpp"
#include "platform/Gamepads.hpp"
#include "platform/WindowWatch.hpp"

#include <SFML/Window/Event.hpp>

#include <memory>
#include <vector>

namespace loam {

class EndState;
class LevelSelectState;
class MenuState;
class PlayState;

/// Opens the window, prepares input and the states, and runs the frame loop.
class Game {
public:
    explicit Game(Options options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Returns the process exit status: 0 after a normal quit, 1 when no
    /// window could be opened.
    int run();

    /// One-time set-up; false when the window could not be created.
    bool init();
    /// One iteration of the frame loop: the events, the current state's update, its draw when
    /// the gate lets it, and the pacing sleep. False once the window has closed.
    bool runFrame();
    /// Off, every frame is drawn and none is paced: for measuring
    /// what the pacing saves.
    void setPaced(bool isPaced);
    /// Drains the window's events through handleEvent, telling the draw gate of each, and a
    /// resize refits the view; then the window's own keys (F11, Alt+Enter), once their quick taps
    /// are over, switch its mode for an odd number of presses.
    void processEvents();
    /// One event of the loop: presses and releases become held input, the
    /// close event and Escape shut the game down, M mutes and unmutes all
    /// sound, and a pending close request closes the window.
    static void handleEvent(const sf::Event& event);

    /// One frame of the current state: its update, then the draw of the state current afterwards.
    /// A state entered during the update is drawn only in the next frame, after its own first update.
    static void step(float deltaTime);
    /// Runs the current state's update, for which the presses seen since the last one count, and
    /// then forgets them. Returns the state to draw: the one current afterwards, or none when the
    /// update entered a state, which has not been updated since its init.
    static std::shared_ptr<GameState> updateState(float deltaTime);

    /// The pads' events of one frame, as processEvents hands them on: held and
    /// pressed input for the states, and the pad's mute button.
    static void handlePadEvents(const std::vector<PadEvent>& events);

    /// The action bindings every game starts with, the menus' own and the
    /// defaults of those a player may change, and petting and refilling held.
    static void bindActions();
    /// The player's keys and pad buttons laid over the defaults.
    static void applyBindings(const Settings& settings);

    /// The game's screens, as registerStates made them.
    struct States {
        std::shared_ptr<MenuState> menu;
        std::shared_ptr<PlayState> play;
        std::shared_ptr<EndState> end;
        std::shared_ptr<LevelSelectState> levels;
    };
    /// Registers "MenuState", "PlayState", "EndState" and "LevelSelectState" (the choice of garden
    /// that Play opens) with the state manager, each a new object, and enters none of them. `play`, when given, is registered as the play state instead.
    static States registerStates(std::shared_ptr<PlayState> play = nullptr);

private:
    /// The update, and the draw if the gate lets it; true when a frame was presented.
    bool stepGated(float deltaTime);

    Options options;
    Clock frameClock;
    /// Holds the mouse cursor, which every reopening of the window applies again.
    GameWindow screen;
    WindowWatch watch;
    FramePacer pacer;
    DrawGate gate;
    Gamepads pads;
    bool paced = true;
};

}
