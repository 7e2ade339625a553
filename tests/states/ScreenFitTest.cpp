#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "game/Game.hpp"
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "states/EndState.hpp"
#include "states/HowToPlay.hpp"
#include "states/LevelSelectState.hpp"
#include "states/LossNotice.hpp"
#include "states/MenuState.hpp"
#include "states/OptionsPanel.hpp"
#include "states/PauseMenu.hpp"
#include "states/PlayHud.hpp"
#include "states/ScreenKit.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace loam {
namespace {

class ScreenWordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InputManager::getInstance().clearBindings();
        Game::bindActions();
    }
    void TearDown() override
    {
        Translation::setLanguage("en");
        InputManager::getInstance().clearBindings();
    }

    static std::vector<std::string> texts(const std::vector<ScreenLine>& lines)
    {
        std::vector<std::string> all;
        for (const ScreenLine& line : lines)
            all.push_back(line.text);
        return all;
    }
    /// The longest of the shipped gardens' titles in the current language.
    static std::string longestTitle()
    {
        std::string longest;
        for (const auto& garden : LevelSelectState::readGardens({}, 0))
            if (garden.title.size() > longest.size())
                longest = garden.title;
        return longest;
    }
    static bool shows(const std::vector<ScreenLine>& lines, const std::string& text)
    {
        const auto all = texts(lines);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(ScreenWordsTest, EveryScreensWordsFitTheirPanelsInEveryLanguage)
{
    // The widest numbers a long game on a big level shows.
    HudNumbers numbers;
    numbers.seconds = 9999;
    numbers.plantsLeft = numbers.plants = 888;
    numbers.plantsNeeded = 444;
    numbers.charges = numbers.capacity = 88;
    PlayHud hud;
    hud.show(numbers);
    RecordBook longGame;
    longGame["game.tmj"].best = GameRecord {99999, "2026-12-20T10:00:00Z", "game.tmj"};

    for (const auto& language : Translation::languages()) {
        SCOPED_TRACE(language.code);
        Translation::setLanguage(language.code);
        ASSERT_EQ(Translation::current(), language.code);
        const auto file = FontLookup::forLanguage(language.code);
        ASSERT_TRUE(file.has_value());
        sf::Font font;
        ASSERT_TRUE(font.loadFromFile(GameFolder::resolve(*file)));

        LossNotice oneLost;
        oneLost.start(888);
        oneLost.update(887);
        LossNotice manyLost;
        manyLost.start(888);
        manyLost.update(1);

        OptionsPanel controls;
        controls.showPage(OptionsPanel::Page::Controls);
        const struct {
            const char* screen;
            std::vector<ScreenLine> lines;
        } screens[] = {
            {"options", OptionsPanel().lines()},
            {"controls", controls.lines()},
            {"start screen", MenuState().lines()},
            {"end screen", EndState().lines()},
            {"play strip", hud.stripLines()},
            {"pause panel", PauseMenu::lines()},
            {"choice of garden", LevelSelectState::lines(LevelSelectState::readGardens(longGame, 0))},
            {"start screen's best",
                {MenuState::bestScreenLine(ScreenKit::bestLineIn(longestTitle(), longGame["game.tmj"].best->seconds))}},
            {"notice of one plant lost", oneLost.lines()},
            {"notice of many plants lost", manyLost.lines()},
        };
        for (const auto& screen : screens) {
            SCOPED_TRACE(screen.screen);
            ASSERT_FALSE(screen.lines.empty());
            for (const ScreenLine& line : screen.lines) {
                EXPECT_GE(line.size, ScreenText::kSmallestSize) << line.text;
                EXPECT_NE(ScreenText::fittingSize(font, line), 0u)
                    << "\"" << line.text << "\" is wider than its " << line.width << " px at "
                    << ScreenText::kSmallestSize << " px";
            }
        }
        const sf::FloatRect strip = PlayHud::stripArea();
        for (const ScreenLine& line : hud.stripLines())
            EXPECT_LE(line.width, strip.width);
        const sf::FloatRect panel = HowToPlay::area();
        for (const ScreenLine& line : HowToPlay::lines()) {
            const float left = line.look.centred ? line.at.x - line.width / 2.f : line.at.x;
            EXPECT_GE(left, panel.left) << line.text;
            EXPECT_LE(left + line.width, panel.left + panel.width) << line.text;
            EXPECT_LE(line.at.y + line.size, panel.top + panel.height) << line.text;
        }
    }
}

TEST_F(ScreenWordsTest, TheScreensSpeakTheChosenLanguage)
{
    Translation::setLanguage("de");
    EXPECT_TRUE(shows(MenuState().lines(), "Spielen"));
    EXPECT_TRUE(shows(MenuState().lines(), "Optionen"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Zum Startbildschirm"));
    EXPECT_TRUE(shows(HowToPlay::lines(), "Leertaste")) << "the key's name is translated too";
    EXPECT_TRUE(shows(EndState().lines(), "Der Garten ist verloren"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Weiter (P)"));
    const auto gardens = LevelSelectState::lines(LevelSelectState::readGardens({}, 0));
    EXPECT_TRUE(shows(gardens, "Der Küchengarten")) << "a level's title is translated";
    EXPECT_TRUE(shows(gardens, "Noch nicht gespielt"));
    Translation::setLanguage("en");
    EXPECT_TRUE(shows(MenuState().lines(), "Play"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Resume (P)"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Options"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Quit to the start screen"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Esc quits"));
}

TEST_F(ScreenWordsTest, TheHowToPlayPanelListsTheKeysActuallyBound)
{
    const auto rows = texts(HowToPlay::lines());
    for (const char* expected : {"How to play", "W A S D", "or the arrow keys", "E", "Space", "Left click / F", "P", "M",
             "Esc", "Keep them happy, or they go bang!"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;

    InputManager& input = InputManager::getInstance();
    input.bind(ActionName::Pet, sf::Keyboard::Q);
    input.bind(ActionName::Up, sf::Keyboard::I);
    input.bindAlternative(ActionName::Up, sf::Keyboard::Numpad8);
    input.bind(ActionName::Mute, sf::Keyboard::F2);
    const auto rebound = HowToPlay::lines();
    EXPECT_TRUE(shows(rebound, "Q"));
    EXPECT_FALSE(shows(rebound, "E"));
    EXPECT_TRUE(shows(rebound, "I A S D"));
    EXPECT_TRUE(shows(rebound, "or Keypad 8 Left Down Right")) << "not all arrows: each is named";
    EXPECT_TRUE(shows(rebound, "F2"));
    EXPECT_TRUE(shows(PauseMenu::lines(), "Resume (P)"));
    input.bind(ActionName::Pause, sf::Keyboard::Space);
    EXPECT_TRUE(shows(PauseMenu::lines(), "Resume (Space)"));
}

}
}
