#include "states/EndState.hpp"

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/StateNames.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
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
}

sf::FloatRect EndState::timeBox()
{
    // The picture's box at the "normal" text size; larger words grow it about its middle, raised a
    // little to leave room under it for the best and the closing line.
    const sf::Vector2f size = ScreenText::sized(sf::Vector2f(640.f, 384.f));
    const float middle = 592.f - ScreenText::sized(64.f) + 64.f;
    return {960.f - size.x / 2.f, middle - size.y / 2.f, size.x, size.y};
}

sf::FloatRect EndState::titleBox()
{
    const float width = std::min(ScreenText::sized(1400.f), 1840.f);
    return {960.f - width / 2.f, kTitleTop - ScreenText::sized(30.f), width, ScreenText::sized(150.f)};
}

sf::FloatRect EndState::closingBox()
{
    const float height = ScreenText::sized(48.f);
    const float width = std::min(ScreenText::sized(1000.f), 1800.f);
    return {960.f - width / 2.f, 1060.f - height, width, height};
}

void EndState::update(float deltaTime)
{
    GameObjectManager::getInstance().update(deltaTime);
    returnTimer += deltaTime;
    if (returnTimer > 7.f) {
        returnTimer = 0.f;
        GameStateManager::getInstance().setState(StateName::Menu);
    }
}

void EndState::draw()
{
    drawn.take(std::to_string(secondsSurvived));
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
    // A best the file did not take would be gone by the next start.
    if (finishedGame->newBest)
        return finishedGame->saved ? tr("New best!") : "";
    return ScreenKit::bestLine(finishedGame->records.best->seconds);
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
        {tr("back to the start in a moment..."), 28, {960.f, closingArea.top + ScreenText::sized(12.f)},
            closingArea.width - 40.f, closing},
    };
    // Between the panel and the closing line.
    const std::string best = bestLine();
    if (!best.empty())
        all.push_back({best, 50, {960.f, box.top + box.height + ScreenText::sized(48.f)}, 1800.f, Lettering {}});
    return all;
}

}
