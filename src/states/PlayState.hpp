#pragma once

#include "app/GameState.hpp"
#include "app/RecordStore.hpp"
#include "app/Settings.hpp"
#include "app/SoundEffect.hpp"
#include "gameplay/HoldOrToggle.hpp"
#include "level/Medals.hpp"
#include "platform/Clock.hpp"
#include "states/Captions.hpp"
#include "states/DeedEffects.hpp"
#include "states/Hints.hpp"
#include "states/LossNotice.hpp"
#include "states/PauseMenu.hpp"
#include "states/PlayHud.hpp"
#include "states/ReachMarks.hpp"
#include "states/TroubleArrows.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace loam {

class GameObject;

/// Restarted when a game starts; read by the end screen. It counts play
/// time, so the time a game stood paused is not counted.
extern Clock survivalClock;

/// The whole seconds on survivalClock, the fraction dropped.
int wholeSecondsSurvived();

/// Set by the play state when a game ends and is recorded; none before, or
/// when the end screen is entered without a game. Read by the end screen.
extern std::optional<RecordedGame> finishedGame;
/// The medal times of the level of that game, as its map gave them; none when it has none, or
/// there was no game. Read by the end screen.
extern std::optional<Medals> finishedMedals;

/// The game itself: builds the level on entry; each frame updates the
/// objects, resolves collisions, and applies the rules that involve several
/// kinds of object: watering, petting, the axe, cows eating, refilling the
/// can, and the end of the game.
class PlayState : public GameState {
public:
    PlayState();
    ~PlayState() override;

    void init() override;
    void exit() override;
    void update(float deltaTime) override;
    void draw() override;
    /// While paused the garden stands still: drawn once paused, the screen does not change.
    bool hasChangedSinceDraw() const override { return !paused || pauseMenu.hasChangedSinceDraw(); }
    /// P pauses and resumes (not while the options are open over the pause menu), losing the focus pauses.
    void handleEvent(const sf::Event& event) override;
    bool isWaitingForKey() const override { return pauseMenu.isWaitingForKey(); }

    /// Squared distance between two objects' positions: the differences in
    /// float, as the positions are, each square and the sum in double, the result in float.
    /// What lies below GardenRules::kReachSq from the farmer is within his reach.
    static float distanceSquared(const GameObject& a, const GameObject& b);

    /// The file name of the level played, as the records keep it.
    static std::string levelFileName();

    /// While paused nothing in the garden changes: no update runs, play
    /// time (the survival time and every garden clock) stands still, and the
    /// music and sounds hold. The first update after resuming is skipped too,
    /// since its deltaTime was measured while paused.
    bool isPaused() const { return paused; }

    void setPaused(bool pause);

    /// The garden pace this game is played at, in percent: the settings' as it began.
    int getPace() const { return pace; }

    const PlayHud& getHud() const { return hud; }
    /// What the farmer reaches where he stands, as the last update saw it.
    const ReachMarks& getReachMarks() const { return *reachMarks; }
    /// What his deeds did, for the moment each shows.
    const DeedEffects& getDeedEffects() const { return *deedEffects; }
    const Hints& getHints() const { return hints; }
    const LossNotice& getLossNotice() const { return lossNotice; }
    const Captions& getCaptions() const { return captions; }
    /// The arrows the last frame drawn showed.
    const TroubleArrows& getArrows() const { return arrows; }
    /// The pause menu's focused button (PauseMenu's kResumeButton, ...).
    std::size_t pauseFocus() const { return pauseMenu.focused(); }
    const OptionsPanel& options() const { return pauseMenu.options(); }

private:
    void loadAssets();
    void loadLevel();
    void startMusicAndSounds();
    /// The listener at the farmer, and the music's drums in while any plant warns.
    void followWithSound(const GameObject* player);
    /// The layers the reach marks and the deeds' effects are drawn in, in the world's view.
    void addDeedLayers();

    /// True while the garden must stand still in this update.
    bool standsStill();
    /// While paused: what the player chose in the pause menu.
    void updatePauseMenu();
    /// Back to the start screen without recording the game.
    void quitToStart();
    void recordGame();
    void showHud(std::size_t plantsLeft);
    void drawHud(sf::RenderWindow& window);

    /// True when the game is over; the switch to the end screen has happened.
    bool checkEndOfGame(std::size_t plantsLeft);
    void water(const std::shared_ptr<GameObject>& player);
    void petOrSwingAxe(const std::shared_ptr<GameObject>& player);
    void letCowsEat();
    void refillAtTrigger();
    /// Marks what the farmer reaches now; nothing without a farmer.
    void markReach(const GameObject* player);
    /// Captions a plant's bang, with where it lies when the farmer's view does not show it.
    void heardBlast(const GameObject& plant);

    SoundEffect waterSound;
    SoundEffect axeSound;
    SoundEffect petSound;
    bool leftClickHeld = false;
    bool spaceHeld = false;
    /// Space went down in this frame: its sounds start afresh rather than play on.
    bool spacePressed = false;
    /// "pet" was held in the previous frame.
    bool petHeld = false;
    /// Held or toggled as the player chose; walking away stops a toggled one.
    HoldOrToggle petting;
    HoldOrToggle refilling;
    /// Whether this game's level had any plant; a level without plants never ends by itself.
    bool hadPlants = false;
    int pace = Settings::fullPace;
    /// This game's level's, read with its map.
    std::optional<Medals> medals;
    std::size_t plantsAtStart = 0;
    bool paused = false;
    bool resumed = false;
    PlayHud hud;
    Hints hints;
    /// What the farmer did in this update that a hint teaches.
    HintMoments deeds;
    LossNotice lossNotice;
    Captions captions;
    TroubleArrows arrows;
    PauseMenu pauseMenu;
    /// Owns the marks and the effects; no object of the registry, so no rule finds it.
    std::shared_ptr<GameObject> deedsShown;
    std::shared_ptr<ReachMarks> reachMarks;
    std::shared_ptr<DeedEffects> deedEffects;
};

}
