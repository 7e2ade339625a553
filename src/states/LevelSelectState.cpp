#include "states/LevelSelectState.hpp"

#include "app/ActionNames.hpp"
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/DrawStats.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/RenderManager.hpp"
#include "states/GardenPicture.hpp"
#include "states/LevelChoice.hpp"
#include "states/Palette.hpp"
#include "states/ScreenKit.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>

namespace loam {
namespace {

// The cards of the gardens, one under the other, then Back under them, in the design space.
constexpr float kCardLeft = 260.f;
constexpr float kCardWidth = 1400.f;
constexpr float kCardHeight = 230.f;
constexpr float kFirstCardTop = 160.f;
constexpr float kCardStep = 250.f;
constexpr float kPictureInset = 15.f;
constexpr unsigned kPictureSide = 200;
constexpr float kTextLeft = kCardLeft + kPictureInset * 2.f + kPictureSide + 20.f;
constexpr float kTextWidth = kCardLeft + kCardWidth - kTextLeft - 30.f;
const sf::FloatRect kBackArea(780.f, 925.f, 360.f, 100.f);

const sf::Color kCardColour(0x3b, 0x2a, 0x1e, 235);
constexpr float kRimWidth = 4.f;
// Over the start screen's picture, so that the cards read as the screen in front.
const sf::Color kShade(0, 0, 0, 140);

sf::FloatRect cardArea(std::size_t index)
{
    return {kCardLeft, kFirstCardTop + kCardStep * static_cast<float>(index), kCardWidth, kCardHeight};
}

Lettering leftAligned(sf::Color fill, bool bold)
{
    Lettering look;
    look.fill = fill;
    look.outline = Palette::kRim;
    look.outlineThickness = 3.f;
    look.bold = bold;
    look.centred = false;
    return look;
}

/// A card or the Back button: its rim lies around the area, which the focus outline hugs.
void drawCard(sf::RenderTarget& target, const sf::FloatRect& area)
{
    ScreenText::drawBox(target, {area.left - kRimWidth, area.top - kRimWidth, area.width + 2.f * kRimWidth,
        area.height + 2.f * kRimWidth}, kCardColour, Palette::kRim, kRimWidth);
}

}

void LevelSelectState::init()
{
    drawn.forget();
    AssetManager& assets = AssetManager::getInstance();
    loadFont();
    assets.loadTexture(TextureKey::StartScreen, GameFolder::asset("Startscreen.png"));
    loadMusic();
    startMusic();

    gardens = readGardens(RecordStore().loadAll(), kPictureSide);

    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setView(DesignSpace::view(window.getSize()));
    ScreenKit::addBackground("Startscreen", TextureKey::StartScreen);

    buttons.setButtons(buttonAreas());
    // The click on Play is still held: it presses no garden that comes under it.
    if (InputManager::getInstance().isMouseDown(ActionName::LeftClick))
        buttons.spendHeldClick();
    // The level the start screen showed the best of: the one played last.
    const std::string current = LevelChoice::getInstance().getLevelName();
    for (std::size_t index = 0; index < gardens.size(); ++index) {
        if (gardens[index].fileName == current)
            buttons.focus(index);
    }
}

void LevelSelectState::exit()
{
    gardens.clear();
    GameState::exit();
}

std::vector<LevelSelectState::Garden> LevelSelectState::readGardens(const RecordBook& book, unsigned pictureSide)
{
    std::vector<Garden> gardens;
    for (const char* name : ShippedLevels::kFileNames) {
        Garden garden;
        garden.fileName = name;
        const MapLoader::Level level = MapLoader::readLevel(ShippedLevels::pathOf(name));
        garden.title = trLevel(level.map.getPropertyText("title"));
        // A map without a title is still a garden to choose, under its file's name.
        if (garden.title.empty())
            garden.title = name;
        garden.description = trLevel(level.map.getPropertyText("description"));
        const auto records = book.find(name);
        if (records != book.end() && records->second.best)
            garden.bestSeconds = records->second.best->seconds;
        if (pictureSide > 0)
            garden.picture = GardenPicture::make(level, pictureSide);
        gardens.push_back(std::move(garden));
    }
    return gardens;
}

void LevelSelectState::update(float deltaTime)
{
    const auto pressed = buttons.update();
    if (pressed && *pressed == backButton()) {
        GameStateManager::getInstance().setState(StateName::Menu);
    } else if (pressed) {
        LevelChoice& choice = LevelChoice::getInstance();
        choice.chooseShipped(gardens[*pressed].fileName);
        choice.startPlay();
    }
    // As the start screen's Play did: the garden entered above has its first object pass in this frame.
    GameObjectManager::getInstance().update(deltaTime);
}

void LevelSelectState::draw()
{
    drawn.take(std::to_string(buttons.focused()));
    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    ScreenKit::drawLayers(window);
    sf::RectangleShape shade(sf::Vector2f(static_cast<float>(DesignSpace::width), static_cast<float>(DesignSpace::height)));
    shade.setFillColor(kShade);
    window.draw(shade);
    DrawStats::addDrawCall();
    drawGardens(window);
    drawCard(window, kBackArea);
    buttons.draw(window);
    if (const auto font = getFont())
        ScreenText::drawLines(window, *font, lines());
    window.display();
}

void LevelSelectState::drawGardens(sf::RenderTarget& target) const
{
    for (std::size_t index = 0; index < gardens.size(); ++index) {
        const sf::FloatRect card = cardArea(index);
        drawCard(target, card);
        if (!gardens[index].picture)
            continue;
        sf::Sprite picture(*gardens[index].picture);
        picture.setPosition(card.left + kPictureInset, card.top + kPictureInset);
        target.draw(picture);
        DrawStats::addDrawCall();
    }
}

std::string LevelSelectState::recordLine(const Garden& garden)
{
    return garden.bestSeconds ? ScreenKit::bestLine(*garden.bestSeconds) : tr("Not played yet");
}

std::vector<ScreenLine> LevelSelectState::lines(const std::vector<Garden>& gardens)
{
    Lettering heading;
    heading.fill = Palette::kCream;
    heading.outline = Palette::kRim;
    heading.outlineThickness = 4.f;
    heading.bold = true;
    std::vector<ScreenLine> all = {{tr("Choose a garden"), 64, {960.f, 50.f}, 1400.f, heading}};
    for (std::size_t index = 0; index < gardens.size(); ++index) {
        const Garden& garden = gardens[index];
        const float top = cardArea(index).top;
        all.push_back({garden.title, 52, {kTextLeft, top + 22.f}, kTextWidth, leftAligned(Palette::kPale, true)});
        all.push_back({garden.description, 32, {kTextLeft, top + 96.f}, kTextWidth,
            leftAligned(Palette::kCream, false)});
        all.push_back({recordLine(garden), 34, {kTextLeft, top + 154.f}, kTextWidth,
            leftAligned(garden.bestSeconds ? Palette::kPale : sf::Color(0xc8, 0xd8, 0xb0), garden.bestSeconds.has_value())});
    }
    heading.outlineThickness = 3.f;
    all.push_back({tr("Back"), 56, {kBackArea.left + kBackArea.width / 2.f, kBackArea.top + 18.f},
        kBackArea.width - 40.f, heading});
    return all;
}

std::vector<sf::FloatRect> LevelSelectState::buttonAreas() const
{
    std::vector<sf::FloatRect> areas;
    for (std::size_t index = 0; index < gardens.size(); ++index)
        areas.push_back(cardArea(index));
    areas.push_back(kBackArea);
    return areas;
}

}
