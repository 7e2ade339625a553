/*
 * Runs the start screen: entry loads its pictures, font and music, looks up the best time and lays
 * out three buttons, and update turns a press into a level start, a change of screen, a shutdown
 * or the opened options panel. While that panel is open it takes the update first and the buttons
 * beneath sit it out. The screen is redrawn only when snapshot() or the panel's own state differs
 * from what draw() last recorded, so anything new that alters the picture has to show up in one of
 * them. The best time is kept from readBest(), but put into words only when the lines are built.
 */
#include "states/MenuState.hpp"

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "states/HowToPlay.hpp"
#include "scene/RenderManager.hpp"
#include "states/LevelChoice.hpp"
#include "states/Palette.hpp"
#include "states/ScreenKit.hpp"
#include "states/ScreenText.hpp"

namespace loam {
namespace {

// Used both for the sign pictures in init() and for their words in lines(), so a sign moved here
// takes its word along.
const sf::Vector2f kPlayAt(350.f, 330.f);
const sf::Vector2f kOptionsAt(350.f, 530.f);
const sf::Vector2f kExitAt(350.f, 730.f);

/// A sign's word: in the sign's middle, right of its little picture.
ScreenLine signLine(const std::string& word, sf::Vector2f sign)
{
    Lettering look;
    look.fill = Palette::kPale;
    look.outline = Palette::kRim;
    look.outlineThickness = 4.f;
    look.bold = true;
    // With Play at (350, 330) the word goes to (604, 370) and has 272 units of width to fit in.
    return {word, 88, sign + sf::Vector2f(254.f, 40.f), 272.f, look};
}

}

void MenuState::init()
{
    // Without this a return to the screen with the same focus and no notice would match the old
    // snapshot and count as already drawn.
    drawn.forget();
    AssetManager& assets = AssetManager::getInstance();
    loadFont();
    assets.loadTexture(TextureKey::StartScreen, GameFolder::asset("Startscreen.png"));
    assets.loadTexture(TextureKey::ExitButton, GameFolder::asset("Exit.png"));
    assets.loadTexture(TextureKey::StartButton, GameFolder::asset("Play.png"));
    assets.loadTexture(TextureKey::OptionsButton, GameFolder::asset("Options.png"));
    loadMusic();

    readBest();
    startMusic();

    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setView(DesignSpace::view(window.getSize()));

    ScreenKit::addBackground("Startscreen", TextureKey::StartScreen);
    const sf::FloatRect play = ScreenKit::addPicture("StartButton", TextureKey::StartButton, kPlayAt);
    const sf::FloatRect options = ScreenKit::addPicture("OptionsButton", TextureKey::OptionsButton, kOptionsAt);
    const sf::FloatRect exitButton = ScreenKit::addPicture("ExitButton", TextureKey::ExitButton, kExitAt);

    // The order has to match kPlayButton, kOptionsButton and kExitButton, since update() compares
    // the pressed index with them.
    buttons.setButtons({play, options, exitButton});
    buttons.focus(kPlayButton);
    optionsHost.close();
}

void MenuState::readBest()
{
    // The level Play starts, which is also the one just played, at the pace it would be played at.
    const LevelChoice& choice = LevelChoice::getInstance();
    bestFile = choice.getLevelName();
    // Kept even when there is no record: update() compares it with the pace in effect to notice a
    // change made in the options.
    bestPace = PlayerSettings::getInstance().get().pace;
    const Records records = RecordStore().load(bestFile, bestPace);
    // Cleared before the lookup, so that a garden without a record does not go on showing the time
    // and title of an earlier one.
    bestSeconds.reset();
    bestTitle.clear();
    if (records.best) {
        bestSeconds = records.best->seconds;
        bestTitle = choice.readTitle();
    }
}

void MenuState::exit()
{
    optionsHost.close();
    GameState::exit();
}

void MenuState::update(float deltaTime)
{
    // True also for the update in which the panel closes, so a pace chosen just before is still
    // noticed and the buttons are not asked until the next update.
    if (optionsHost.update(buttons)) {
        // Another pace chosen in the options shows that pace's best.
        if (PlayerSettings::getInstance().get().pace != bestPace)
            readBest();
        GameObjectManager::getInstance().update(deltaTime);
        return;
    }
    // One try per press: a level that cannot be played is told once, not every frame the button is held.
    const auto pressed = buttons.update();
    // With nothing pressed the optional is empty, equals none of the indices, and the whole chain
    // falls through. Play starts a designer's level directly; otherwise it leads to the level
    // choice.
    if (pressed == kOptionsButton)
        optionsHost.open();
    else if (pressed == kExitButton)
        GameStateManager::getInstance().shutdown();
    else if (pressed == kPlayButton && LevelChoice::getInstance().isDesignerLevel())
        LevelChoice::getInstance().startPlay();
    else if (pressed == kPlayButton)
        GameStateManager::getInstance().setState(StateName::LevelSelect);
    GameObjectManager::getInstance().update(deltaTime);
}

void MenuState::draw()
{
    drawn.take(snapshot());
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    ScreenKit::drawLayers(window);
    HowToPlay::drawPanel(window);
    if (!optionsHost.isOpen())
        buttons.draw(window);
    // Without a font the pictures and the focus outline are still drawn, but no words and no
    // options panel.
    const auto font = getFont();
    if (font)
        ScreenText::drawLines(window, *font, lines());
    const std::string notice = noticeLine();
    // Along the bottom edge, clear of the buttons and the panel.
    if (font && !notice.empty())
        ScreenText::drawFitted(window, *font, notice, 28, ScreenText::kSmallestSize, sf::Vector2f(960.f, 1024.f), 1840.f);
    if (font)
        optionsHost.draw(window, *font);
    window.display();
}

std::string MenuState::snapshot() const
{
    // The How-to-play panel names the pad's buttons once the pad speaks.
    const bool pad = InputManager::getInstance().isPadInUse();
    // With Play focused, keys in use, the panel closed and no notice this is "0 keys" and a line
    // break. The notice's text is part of it, so its running out after kNoticeSeconds is itself a
    // change that brings a redraw.
    return std::to_string(buttons.focused()) + (pad ? " pad" : " keys") + (optionsHost.isOpen() ? " options\n" : "\n")
        + noticeLine();
}

std::string MenuState::noticeLine() const
{
    const LevelChoice& choice = LevelChoice::getInstance();
    if (choice.getRefusal().empty() || choice.getRefusalAge() >= sf::seconds(kNoticeSeconds))
        return "";
    return tr("Cannot play this level: ") + choice.getRefusal();
}

std::string MenuState::bestLine() const
{
    // The title is translated here, as the options may change the language while the screen shows.
    return bestSeconds ? ScreenKit::bestLineIn(LevelChoice::shownTitle(bestTitle, bestFile), *bestSeconds, bestPace)
                       : "";
}

ScreenLine MenuState::bestScreenLine(const std::string& text)
{
    return {text, 50, {560.f, 930.f}, 800.f, Lettering {}};
}

std::vector<ScreenLine> MenuState::lines() const
{
    Lettering under;
    under.fill = Palette::kCream;
    under.outline = Palette::kRim;
    under.outlineThickness = 4.f;
    under.bold = true;
    std::vector<ScreenLine> all = {
        {tr("a garden that fights back"), 44, {600.f, 256.f}, 560.f, under},
        signLine(tr("Play"), kPlayAt),
        signLine(tr("Options"), kOptionsAt),
        signLine(tr("Exit"), kExitAt),
    };
    for (ScreenLine& line : HowToPlay::lines(getFont().get()))
        all.push_back(std::move(line));
    const std::string best = bestLine();
    // A garden without a record gets no line at all rather than an empty one.
    if (!best.empty())
        all.push_back(bestScreenLine(best));
    return all;
}

}
