#include "states/EndState.hpp"

#include "app/ActionNames.hpp"
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/AudioManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/SoundLevels.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "app/StateNames.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "states/BindingNames.hpp"
#include "states/LevelChoice.hpp"
#include "states/Palette.hpp"
#include "states/PlayState.hpp"
#include "states/ScreenKit.hpp"
#include "states/ScreenText.hpp"

#include <algorithm>
#include <string>

namespace loam {
namespace {

/// The dusk of the picture around the box, and the picture's edge of it.
const sf::Color kBoxFill(26, 16, 24);
const sf::Color kBoxEdge(151, 50, 56);
/// Where the title's capitals start.
constexpr float kTitleTop = 84.f;

}

void EndState::init()
{
    AssetManager& assets = AssetManager::getInstance();
    loadFont();
    assets.loadTexture(TextureKey::EndScreen, GameFolder::asset("Endscreen.png"));

    secondsSurvived = wholeSecondsSurvived();
    drawn.forget();

    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setView(DesignSpace::view(window.getSize()));
    ScreenKit::addBackground("endScreen", TextureKey::EndScreen);
    startSound();
}

void EndState::startSound()
{
    // The sting over the garden's last sounds, then the dusk, never silence.
    AssetManager& assets = AssetManager::getInstance();
    assets.loadSoundBuffer(SoundKey::EndSting, GameFolder::asset("Sounds/end-sting.mp3"));
    assets.loadMusic(MusicKey::Dusk, GameFolder::asset("Sounds/dusk.mp3"));
    sting.setBuffer(assets.getSoundBuffer(SoundKey::EndSting));
    sting.setVolume(SoundLevel::EndSting);
    sting.play();
    AudioManager& audio = AudioManager::getInstance();
    if (const auto dusk = assets.getMusic(MusicKey::Dusk)) {
        dusk->setLoop(true);
        audio.play(dusk, SoundLevel::Dusk);
    } else {
        audio.fadeOutMusic();
    }
}

sf::FloatRect EndState::timeBox()
{
    // The picture's box at the "normal" text size; larger words grow it and raise it towards the
    // title, to leave room under it for the best and the closing lines.
    const sf::Vector2f size = ScreenText::sized(sf::Vector2f(640.f, 384.f));
    const float top = 400.f - 256.f * (ScreenText::textScale() - 1.f);
    return {960.f - size.x / 2.f, top, size.x, size.y};
}
sf::FloatRect EndState::titleBox()
{
    const float width = std::min(ScreenText::sized(1400.f), 1840.f);
    return {960.f - width / 2.f, kTitleTop - ScreenText::sized(30.f), width, ScreenText::sized(150.f)};
}

sf::FloatRect EndState::closingBox()
{
    // Two lines: the keys that play again or choose, and the one that says the screen will go.
    const float height = ScreenText::sized(88.f);
    const float width = std::min(ScreenText::sized(1200.f), 1800.f);
    return {960.f - width / 2.f, 1060.f - height, width, height};
}

void EndState::update(float deltaTime)
{
    GameObjectManager::getInstance().update(deltaTime);
    // Only a press made here counts: a key still held from the game (Space at the moment of the
    // loss) is no press, so it cannot skip the screen before it is read.
    const InputManager& input = InputManager::getInstance();
    if (input.wasPressed(ActionName::Accept)) {
        returnTimer = 0.f;
        LevelChoice::getInstance().startPlay();
        return;
    }
    if (input.wasPressed(ActionName::Back)) {
        returnTimer = 0.f;
        // A designer's level is played from the start screen, not chosen among the shipped gardens.
        GameStateManager::getInstance().setState(
            LevelChoice::getInstance().isDesignerLevel() ? StateName::Menu : StateName::LevelSelect);
        return;
    }
    returnTimer += deltaTime;
    if (returnTimer > 7.f) {
        returnTimer = 0.f;
        GameStateManager::getInstance().setState(StateName::Menu);
    }
}

void EndState::draw()
{
    drawn.take(snapshot());
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    ScreenKit::drawLayers(window);
    // The picture's box over its garden, painted whole so that none of the garden shows through the time.
    ScreenText::drawBox(window, timeBox(), kBoxFill, kBoxEdge, 4.f);
    // The title's and the closing line's own boxes, as dark, so that they read over any part of the picture.
    ScreenText::drawBox(window, titleBox(), kBoxFill, kBoxEdge, 2.f);
    ScreenText::drawBox(window, closingBox(), kBoxFill, kBoxEdge, 2.f);
    // Without its font the words cannot be drawn; the picture still is.
    if (const auto font = getFont())
        ScreenText::drawLines(window, *font, lines());
    window.display();
}

std::string EndState::bestLine() const
{
    if (!finishedGame || !finishedGame->records.best)
        return "";
    const GameRecord& best = *finishedGame->records.best;
    // A best the file did not take would be gone by the next start.
    if (finishedGame->newBest && !finishedGame->saved)
        return "";
    if (finishedGame->newBest && best.pace != Settings::fullPace)
        // TRANSLATORS: the end screen, for a best made at a slower garden pace: {1} is the pace, as "50 %".
        return fillIn(tr("New best at {1} pace!"), {ScreenKit::paceText(best.pace)});
    if (finishedGame->newBest)
        return tr("New best!");
    return ScreenKit::bestLine(best.seconds, best.pace);
}

std::string EndState::medalLine() const
{
    return finishedMedals ? ScreenKit::medalLine(*finishedMedals, secondsSurvived) : "";
}

std::string EndState::snapshot() const
{
    std::string all;
    for (const ScreenLine& line : lines())
        all += line.text + "\n";
    return all;
}

std::string EndState::keysLine()
{
    const InputManager& input = InputManager::getInstance();
    const auto named = [&](const char* action) {
        if (!input.isPadInUse())
            return boundKeys(action);
        const std::vector<int> buttons = input.padButtonsOf(action);
        return buttons.empty() ? std::string("-") : InputNames::padLabel(buttons.front());
    };
    // TRANSLATORS: the end screen's keys; {1} plays the same garden again (Enter/Space, or the pad's
    // A), {2} opens the choice of garden (Backspace, or the pad's B).
    return fillIn(tr("{1}: play again    {2}: choose a garden"), {named(ActionName::Accept), named(ActionName::Back)});
}

std::vector<ScreenLine> EndState::lines() const
{
    const sf::Color rim(30, 18, 26);
    Lettering title;
    title.fill = sf::Color(0xf5, 0x9a, 0x78);
    title.outline = Palette::kRim;
    title.outlineThickness = 4.f;
    title.bold = true;
    Lettering caption;
    caption.fill = sf::Color(240, 224, 200);
    caption.outline = rim;
    caption.outlineThickness = 3.f;
    caption.bold = true;
    Lettering closing;
    closing.fill = caption.fill;
    closing.outlineThickness = 0.f;
    const sf::FloatRect box = timeBox();
    const float middle = box.left + box.width / 2.f;
    const float room = box.width - 40.f;
    const sf::FloatRect closingArea = closingBox();
    std::vector<ScreenLine> all = {
        {tr("The garden is lost"), 120, {960.f, kTitleTop}, titleBox().width - 40.f, title},
        // The time and its caption, one block in the middle of the box.
        {ScreenKit::timeText(secondsSurvived), 100, {middle, box.top + ScreenText::sized(116.f)}, room, Lettering {}},
        // TRANSLATORS: under the big time the garden lasted, as "83 s" or "1:23".
        {tr("how long your garden survived"), 40, {middle, box.top + ScreenText::sized(238.f)}, room, caption},
        {keysLine(), 30, {960.f, closingArea.top + ScreenText::sized(10.f)}, closingArea.width - 40.f, closing},
        {tr("back to the start in a moment..."), 28, {960.f, closingArea.top + ScreenText::sized(54.f)},
            closingArea.width - 40.f, closing},
    };
    // In the box under the time: what the game won, and what it would take to win more.
    const std::string medal = medalLine();
    if (!medal.empty()) {
        Lettering won = caption;
        won.fill = ScreenKit::medalInk(finishedMedals->reached(secondsSurvived));
        all.push_back({medal, 40, {middle, box.top + ScreenText::sized(300.f)}, room, won});
    }
    // Between the box and the closing lines, nearer the box as the words grow.
    const std::string best = bestLine();
    if (!best.empty()) {
        const float below = 48.f - 72.f * (ScreenText::textScale() - 1.f);
        all.push_back({best, 44, {960.f, box.top + box.height + below}, 1800.f, Lettering {}});
    }
    return all;
}

}
