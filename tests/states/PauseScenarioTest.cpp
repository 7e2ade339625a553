/*
 * Plays games through scripted key and window events and simulated frames, to check what a pause
 * must freeze, which keys and screens end it, what the HUD shows and which games get recorded. The
 * fixture clears saved records and enters play from the menu. Most tests then copy the garden's
 * state, run frames and compare a second copy with the first. Events reach the game at once, but a
 * plant marked for removal goes only in the next frame, so the order of events, frames and checks
 * matters. Plants, music, settings and the chosen level are reached through shared singletons.
 */
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "gameplay/PlantCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "physics/MoveCmp.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/SpriteRenderCmp.hpp"
#include "states/LevelChoice.hpp"
#include "states/PlayScenarioFixture.hpp"
#include "states/PlayState.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <filesystem>
#include <tuple>

namespace loam {
namespace {

namespace fs = std::filesystem;

// On the shipped level, entered from the menu as the Play button does, with
// the player's records starting empty.
class PauseScenarioTest : public test::PlayScenarioFixture {
protected:
    // The records folder goes before the base set-up, so the game starts with nothing stored; the
    // error code overload keeps a folder that does not exist from throwing. Play must then be
    // entered without a word on the captured streams, otherwise the fatal assertion stops the test
    // before its body runs.
    void SetUp() override
    {
        std::error_code ignored;
        fs::remove_all(RecordStore::defaultFile().parent_path(), ignored);
        PlayScenarioFixture::SetUp();
        enter(StateName::Menu);
        ASSERT_EQ(enter(StateName::Play), "");
        ASSERT_TRUE(current(play));
    }

    // No frame runs between the two events, so the key is already up when the next frame starts.
    // Tests that need a key held across frames call press and release themselves.
    static void tap(sf::Keyboard::Key key)
    {
        press(key);
        release(key);
    }
    // Only the type is filled in and the rest stays zeroed, which is enough for the focus events,
    // as they carry no data.
    static void windowEvent(sf::Event::EventType type)
    {
        sf::Event event {};
        event.type = type;
        Game::handleEvent(event);
    }
};

// Everything of the garden that a frame can change.
using PlantState = std::tuple<float, float, float, float, float, sf::Vector2f, sf::IntRect>;

// Copies values rather than keeping pointers, so a result stays as it was while the garden runs
// on. Comparing two results is exact, floats included, and also fails when a plant has gone, since
// the sizes then differ. A plant without a sprite gets an empty rectangle; one without a PlantCmp
// would be a null dereference.
std::vector<PlantState> plantStates()
{
    std::vector<PlantState> states;
    for (const auto& plant : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant)) {
        const auto needs = plant->getComponent<PlantCmp>();
        const auto sprite = plant->getComponent<SpriteRenderCmp>();
        states.emplace_back(needs->water, needs->heart, needs->sanity, needs->waterDecayRate, needs->heartDecayRate,
            plant->getPosition(), sprite ? sprite->getSprite()->getTextureRect() : sf::IntRect());
    }
    return states;
}

std::vector<sf::Vector2f> positionsOfType(ObjectType type)
{
    std::vector<sf::Vector2f> positions;
    for (const auto& object : GameObjectManager::getInstance().getLiveObjectsByType(type))
        positions.push_back(object->getPosition());
    return positions;
}

TEST_F(PauseScenarioTest, AMinutePausedChangesNoPlantNoCowAndNoSecondOfTheGame)
{
    // 150 frames of 1/60 s make 2.5 s, so the HUD's whole seconds read 2 with half a second to
    // spare on either side. The 61 frames after the pause bring the total to about 3.5 s, shown as
    // 3; had the paused minute counted, it would be over 60.
    test::runFrames(150);
    const auto music = AssetManager::getInstance().getMusic(MusicKey::Garden);
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->getStatus(), sf::Music::Playing);

    press(sf::Keyboard::P);
    ASSERT_TRUE(play->isPaused());
    const std::vector<PlantState> plants = plantStates();
    const std::vector<sf::Vector2f> cows = positionsOfType(ObjectType::Cow);
    const sf::Time survived = survivalClock.getElapsedTime();
    const HudNumbers shown = play->getHud().getNumbers();
    EXPECT_EQ(shown.seconds, 2);
    EXPECT_EQ(music->getStatus(), sf::Music::Playing) << "the music fades before it holds";

    // A held P repeats its press; only a new press toggles.
    press(sf::Keyboard::P);
    // Sixty frames of one second each pass the minute in few steps, and give the music time to
    // finish its fade and hold.
    test::runFrames(60, 1.f);
    EXPECT_TRUE(play->isPaused());
    EXPECT_EQ(plantStates(), plants);
    EXPECT_EQ(positionsOfType(ObjectType::Cow), cows);
    EXPECT_EQ(survivalClock.getElapsedTime(), survived);
    EXPECT_EQ(play->getHud().getNumbers(), shown);
    EXPECT_EQ(music->getStatus(), sf::Music::Paused);

    release(sf::Keyboard::P);
    tap(sf::Keyboard::P);
    EXPECT_FALSE(play->isPaused());
    EXPECT_EQ(music->getStatus(), sf::Music::Playing);
    // The frame that resumes was measured while paused: it moves nothing.
    test::runFrames(1);
    EXPECT_EQ(plantStates(), plants);

    // Nor do the garden's clocks carry the minute: no decay step fell due,
    // and the cows, which wait at least 15 s, are still at home.
    test::runFrames(60);
    // Every plant is measured against the first plant's rate from the snapshot, index 3 of the
    // tuple, so this relies on all plants sharing one water decay rate at the moment of the pause.
    for (const auto& plant : GameObjectManager::getInstance().getLiveObjectsByType(ObjectType::Plant))
        EXPECT_EQ(plant->getComponent<PlantCmp>()->waterDecayRate, std::get<3>(plants.front())) << plant->getId();
    EXPECT_EQ(positionsOfType(ObjectType::Cow), cows);
    EXPECT_EQ(play->getHud().getNumbers().seconds, 3);
    // One changed value in one plant is enough here. Without this check, the equalities above
    // would also hold for a garden that never moves at all.
    EXPECT_NE(plantStates(), plants) << "the garden did not run on after the pause";
}

TEST_F(PauseScenarioTest, LosingTheFocusPausesAndOnlyThePauseMenuResumes)
{
    test::runFrames(10);
    windowEvent(sf::Event::LostFocus);
    EXPECT_TRUE(play->isPaused());
    const std::vector<PlantState> plants = plantStates();
    test::runFrames(10, 1.f);
    EXPECT_EQ(plantStates(), plants);

    // Coming back is not yet resuming; Resume, focused as the menu opens, is.
    windowEvent(sf::Event::GainedFocus);
    // The frame gives a resume on regained focus the chance to show itself before the pause is
    // checked again.
    test::runFrames(1);
    EXPECT_TRUE(play->isPaused());
    EXPECT_EQ(play->pauseFocus(), PauseMenu::kResumeButton);
    tap(sf::Keyboard::Enter);
    test::runFrames(1);
    EXPECT_FALSE(play->isPaused());
    test::runFrames(10);
    EXPECT_NE(plantStates(), plants);
}

TEST_F(PauseScenarioTest, ThePausedGardenIsAStillScreenOnceItsPanelIsDrawn)
{
    test::runFrames(2);
    EXPECT_TRUE(play->hasChangedSinceDraw()) << "the garden in play moves by itself";
    tap(sf::Keyboard::P);
    ASSERT_TRUE(play->isPaused());
    EXPECT_TRUE(play->hasChangedSinceDraw()) << "the panel is not drawn yet";
    // One frame draws the panel and settles the flag. The thirty frames after it must not raise it
    // again, or a paused game would count as changing in every frame.
    test::runFrames(1);
    EXPECT_FALSE(play->hasChangedSinceDraw());
    test::runFrames(30);
    EXPECT_FALSE(play->hasChangedSinceDraw());
    tap(sf::Keyboard::P);
    EXPECT_TRUE(play->hasChangedSinceDraw());
    // Here a drawn frame does not settle the flag, unlike under the pause, because the running
    // garden has moved again.
    test::runFrames(1);
    EXPECT_TRUE(play->hasChangedSinceDraw());
}

TEST_F(PauseScenarioTest, TheStartAndEndScreensDoNotPause)
{
    // Both ways of pausing are tried while the menu is current. The game entered next must run,
    // which shows that neither was kept for later.
    enter(StateName::Menu);
    windowEvent(sf::Event::LostFocus);
    tap(sf::Keyboard::P);
    enter(StateName::Play);
    EXPECT_FALSE(play->isPaused());
    const std::vector<PlantState> plants = plantStates();
    test::runFrames(2);
    EXPECT_NE(plantStates(), plants);

    // Taking 24 - 11 = 13 plants leaves 11, one below the 12 the garden needs. The plants are only
    // marked here, so one frame has to run before the end screen is current.
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    windowEvent(sf::Event::LostFocus);
    tap(sf::Keyboard::P);
    // The end screen gives way to the menu by itself. A pause taken over from the key or the lost
    // focus would hold that up, and the wait would run out after 7.1 simulated seconds.
    EXPECT_TRUE(runUntil([&] { return current(menu); }, 7.1f)) << "the end screen stood still";
}

TEST_F(PauseScenarioTest, TheHudFollowsTheTimePlantsAndCharges)
{
    test::runFrames(1);
    HudNumbers expected;
    expected.plantsLeft = kShippedPlants;
    expected.plants = kShippedPlants;
    expected.plantsNeeded = 12;
    expected.charges = 5;
    expected.capacity = 5;
    EXPECT_EQ(play->getHud().getNumbers(), expected);

    const auto can = object("Player")->getComponent<WaterNotiCmp>();
    press(sf::Keyboard::Space);
    test::runFrames(1);
    release(sf::Keyboard::Space);
    // Eleven plants go and 13 stay, just enough for play to continue. With the two frames already
    // run, the 300 that follow make 302 / 60, about 5.03 s, so the HUD shows 5.
    removePlants(kShippedPlants - 13);
    test::runFrames(5 * 60);
    expected.seconds = 5;
    expected.plantsLeft = 13;
    expected.charges = can->getCharges();
    ASSERT_EQ(expected.charges, 4);
    EXPECT_EQ(play->getHud().getNumbers(), expected);
    EXPECT_EQ(play->getHud().text(), "Time 5 s    Plants 13 of " + std::to_string(kShippedPlants) + ", game over below 12    Water 4/5");

    // Along the top from the left corner, well clear of the farmer in the middle, at every text size.
    for (const TextSize size : {TextSize::Normal, TextSize::Largest}) {
        // The strip's area is asked for without a size argument, so the text size has to be
        // changed in the shared settings before each measurement.
        PlayerSettings::getInstance().change([size](Settings& settings) { settings.textSize = size; });
        const sf::FloatRect strip = PlayHud::stripArea();
        EXPECT_LT(strip.left, DesignSpace::width / 16.f);
        EXPECT_LT(strip.top + strip.height, DesignSpace::height / 4.f);
    }
}

TEST(PlayHudTest, TheStripShowsTheNumbersItHoldsNowNotTheOnesDrawnBefore)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(GameFolder::resolve(FontLookup::ownFont)));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(static_cast<unsigned>(DesignSpace::width), static_cast<unsigned>(DesignSpace::height)));
    const sf::IntRect area(PlayHud::stripArea());
    PlayHud hud;
    // Draws the given numbers and returns the strip's pixels row by row. The same HUD and target
    // serve all calls, so text kept from an earlier call would show up in the comparison, while
    // the clear rules out pixels merely left on the target.
    const auto shown = [&](int seconds, int charges) {
        HudNumbers numbers;
        numbers.seconds = seconds;
        numbers.plantsLeft = numbers.plants = 24;
        numbers.plantsNeeded = 12;
        numbers.charges = charges;
        numbers.capacity = 5;
        hud.show(numbers);
        target.clear(sf::Color::Black);
        hud.draw(target, font);
        // A render texture's content is complete only after display, so the copy to an image has
        // to come after it.
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        std::vector<sf::Uint32> pixels;
        for (int y = area.top; y < area.top + area.height; ++y) {
            for (int x = area.left; x < area.left + area.width; ++x)
                pixels.push_back(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).toInteger());
        }
        return pixels;
    };
    const auto first = shown(3, 5);
    // Equal numbers must give equal pixels first; otherwise the differences expected below could
    // come from drawing that varies by itself.
    EXPECT_EQ(shown(3, 5), first) << "the same numbers, the same strip";
    EXPECT_NE(shown(4, 5), first) << "a second later";
    EXPECT_NE(shown(3, 4), first) << "a charge spent";
    EXPECT_EQ(shown(3, 5), first) << "back to the first numbers";
}

TEST_F(PauseScenarioTest, AFinishedGameIsRecordedWithoutItsPausesAndTheScreensShowTheBest)
{
    test::runFrames(150);
    tap(sf::Keyboard::P);
    // Thirty paused seconds lie between 2.5 s and about one second of play. The record must say 3;
    // with the pause counted it would be about 33.
    test::runFrames(30, 1.f);
    tap(sf::Keyboard::P);
    test::runFrames(60);
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    EXPECT_EQ(end->getSecondsSurvived(), 3);
    EXPECT_EQ(end->bestLine(), "New best!");

    // A newly made store loads the records, so what is checked does not depend on any object the
    // game itself used to save them.
    const Records records = RecordStore().load("game.tmj");
    ASSERT_TRUE(records.best.has_value());
    EXPECT_EQ(records.best->seconds, 3);
    EXPECT_EQ(records.best->level, "game.tmj");
    ASSERT_EQ(records.recent.size(), 1u);
    EXPECT_EQ(records.recent.front(), *records.best);

    ASSERT_TRUE(runUntil([&] { return current(menu); }, 7.1f));
    EXPECT_EQ(menu->bestLine(), "Best in The Pond Garden: 3 s");

    enter(StateName::Play);
    test::runFrames(60);
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    // The second game lasts 61 frames, just over one second. Being shorter than the first, it
    // leaves the best at 3 s but still joins the recent games, which then number two.
    EXPECT_EQ(end->getSecondsSurvived(), 1);
    EXPECT_EQ(end->bestLine(), "Best: 3 s");
    EXPECT_EQ(RecordStore().load("game.tmj").recent.size(), 2u);
}

// A long game on another level neither hides this level's first best nor stands in for it.
TEST_F(PauseScenarioTest, TheScreensShowTheBestOfTheLevelPlayedNotOfAnother)
{
    // The 900 seconds are far above the 3 s played below, so a best taken across levels would deny
    // this game its "New best!". They also show the longer format: 900 / 60 gives 15:00.
    ASSERT_TRUE(RecordStore().add({900, "2026-12-19T08:00:00Z", "hard.tmj"}).saved);
    test::runFrames(180);
    removePlants(kShippedPlants - 11);
    test::runFrames(1);
    ASSERT_TRUE(current(end));
    EXPECT_EQ(end->bestLine(), "New best!");

    ASSERT_TRUE(runUntil([&] { return current(menu); }, 7.1f));
    EXPECT_EQ(menu->bestLine(), "Best in The Pond Garden: 3 s");

    LevelChoice::getInstance().chooseFile(ShippedLevels::pathOf("hard.tmj"));
    // The menu is already current when the choice changes, so it is restarted before its line is
    // read.
    GameStateManager::getInstance().restartState(StateName::Menu);
    // The line is copied before the shared choice is set again, so the check below still sees what
    // the menu said for the other level.
    const std::string onHard = menu->bestLine();
    LevelChoice::getInstance().chooseFile("");
    EXPECT_EQ(onHard, "Best in The Dry Acre: 15:00");
}

}
}

namespace loam {
namespace {

TEST_F(PauseScenarioTest, ThePauseMenuOpensTheOptionsOverTheStillGardenAndQuitsWithoutARecord)
{
    test::runFrames(30);
    tap(sf::Keyboard::P);
    test::runFrames(1);
    ASSERT_TRUE(play->isPaused());
    EXPECT_EQ(play->pauseFocus(), PauseMenu::kResumeButton);
    const std::vector<PlantState> plants = plantStates();
    const sf::Time survived = survivalClock.getElapsedTime();

    // Options opens over the garden, which stays paused under it; P is not a resume there.
    tap(sf::Keyboard::Down);
    test::runFrames(1);
    EXPECT_EQ(play->pauseFocus(), PauseMenu::kOptionsButton);
    tap(sf::Keyboard::Enter);
    test::runFrames(1);
    ASSERT_TRUE(play->options().isOpen());
    tap(sf::Keyboard::P);
    test::runFrames(60, 1.f);
    EXPECT_TRUE(play->isPaused());
    EXPECT_TRUE(play->options().isOpen());
    EXPECT_EQ(plantStates(), plants);
    EXPECT_EQ(survivalClock.getElapsedTime(), survived);

    // Its Back comes back to the pause menu, still paused, the garden still there.
    while (play->options().focused() < OptionsPanel::BackRow) {
        // One row per press, with a frame after each. The loop ends only if Down keeps moving the
        // focus towards the Back row, and it relies on that row having a higher value than those
        // before it.
        tap(sf::Keyboard::Down);
        test::runFrames(1);
    }
    tap(sf::Keyboard::Enter);
    test::runFrames(1);
    EXPECT_FALSE(play->options().isOpen());
    EXPECT_TRUE(play->isPaused());
    EXPECT_TRUE(current(play));
    EXPECT_EQ(plantStates(), plants);

    // Quit: the start screen, and no record of a game that did not end.
    tap(sf::Keyboard::Down);
    test::runFrames(1);
    // A single Down reaches Quit only because closing the options left the focus on the Options
    // button, not back on Resume.
    EXPECT_EQ(play->pauseFocus(), PauseMenu::kQuitButton);
    tap(sf::Keyboard::Enter);
    test::runFrames(1);
    EXPECT_TRUE(current(menu));
    EXPECT_FALSE(finishedGame.has_value());
    EXPECT_FALSE(fs::exists(RecordStore::defaultFile()));
    EXPECT_FALSE(GameStateManager::getInstance().isCloseRequested());
    const auto tune = AssetManager::getInstance().getMusic(MusicKey::Background);
    ASSERT_NE(tune, nullptr);
    // The tune gets a second of frames before its level is read, as it has to be at full level by
    // then, not merely playing.
    test::runFrames(60);
    EXPECT_EQ(tune->getStatus(), sf::Music::Playing);
    EXPECT_FLOAT_EQ(AudioManager::getInstance().musicLevel(tune), 1.f)
        << "the start screen's tune is not held by the pause the garden was left in";

    // The next game starts afresh, not paused.
    enter(StateName::Play);
    EXPECT_FALSE(play->isPaused());
    EXPECT_EQ(plantStates().size(), kShippedPlants);
}

TEST_F(PauseScenarioTest, SpaceOnResumeDoesNotWaterOnceTheGardenRunsAgain)
{
    test::runFrames(5);
    const auto can = object(kPlayerId)->getComponent<WaterNotiCmp>();
    ASSERT_NE(can, nullptr);
    const int charges = can->getCharges();
    tap(sf::Keyboard::P);
    test::runFrames(1);
    // Space stays down from the resume through ten frames of play, so a garden that only looked at
    // whether the key is down would spend a charge. Only after the release and a new press may the
    // count drop by one.
    press(sf::Keyboard::Space);
    test::runFrames(1);
    ASSERT_FALSE(play->isPaused());
    test::runFrames(10);
    release(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), charges) << "the Space that resumed watered";
    tap(sf::Keyboard::Space);
    test::runFrames(1);
    EXPECT_EQ(can->getCharges(), charges - 1) << "the next press did not water";
}

TEST_F(PauseScenarioTest, EscapeStillQuitsFromThePauseMenuAndTheOptionsOverIt)
{
    for (const bool overOptions : {false, true}) {
        SCOPED_TRACE(overOptions);
        // Escape in the first round leaves a close requested, so each round resets the manager,
        // binds the actions and registers new states. The fixture's play pointer has to follow, or
        // the checks would ask the state of the round before.
        GameStateManager::getInstance().reset();
        Game::bindActions();
        const Game::States made = Game::registerStates();
        play = made.play;
        enter(StateName::Menu);
        enter(StateName::Play);
        tap(sf::Keyboard::P);
        test::runFrames(1);
        if (overOptions) {
            tap(sf::Keyboard::Down);
            test::runFrames(1);
            tap(sf::Keyboard::Enter);
            test::runFrames(1);
            ASSERT_TRUE(play->options().isOpen());
        }
        EXPECT_FALSE(GameStateManager::getInstance().isCloseRequested());
        tap(sf::Keyboard::Escape);
        EXPECT_TRUE(GameStateManager::getInstance().isCloseRequested());
    }
}

}
}
