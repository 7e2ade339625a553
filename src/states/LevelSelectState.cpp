#include "states/LevelSelectState.hpp"

#include "app/ActionNames.hpp"
#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "app/GameStateManager.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "app/RecordStore.hpp"
#include "app/StateNames.hpp"
#include "level/ShippedLevels.hpp"
#include "platform/GameFolder.hpp"
#include "platform/ReportFailure.hpp"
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
#include <system_error>

namespace loam {
namespace {

namespace fs = std::filesystem;

// The cards of the gardens, one under the other, then Back under them, in the design space.
constexpr float kCardWidth = 1400.f;
constexpr float kCardHeight = 230.f;
constexpr float kFirstCardTop = 160.f;
constexpr float kCardStep = 250.f;
constexpr float kPictureInset = 15.f;
constexpr unsigned kPictureSide = 200;
/// Larger words widen the cards to this, the picture's place on them unchanged.
constexpr float kWidestCard = 1840.f;
constexpr float kTextFromCard = kPictureInset * 2.f + kPictureSide + 20.f;
/// The best medal's room at the right of the best time's line, at the normal text size.
constexpr float kMedalWidth = 360.f;
const sf::FloatRect kBackArea(780.f, 925.f, 360.f, 100.f);

const sf::Color kCardColour(0x3b, 0x2a, 0x1e, 235);
// A garden that cannot be played: its card greyed, its heading a warning red.
const sf::Color kDeadCardColour(0x2e, 0x2a, 0x28, 235);
const sf::Color kWarning(0xff, 0xa0, 0x86);
// Without a picture, its words take the whole card: the checker's problem, on up to three lines
// of about this many bytes, stays large enough to read.
constexpr float kDeadTextFromCard = kPictureInset * 2.f;
constexpr std::size_t kProblemLineBytes = 100;
constexpr std::size_t kMostProblemLines = 3;
constexpr float kRimWidth = 4.f;
// Over the start screen's picture, so that the cards read as the screen in front.
const sf::Color kShade(0, 0, 0, 140);

sf::FloatRect cardArea(std::size_t index)
{
    const float width = std::min(ScreenText::sized(kCardWidth), kWidestCard);
    return {(static_cast<float>(DesignSpace::width) - width) / 2.f, kFirstCardTop + kCardStep * static_cast<float>(index),
        width, kCardHeight};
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
void drawCard(sf::RenderTarget& target, const sf::FloatRect& area, sf::Color fill = kCardColour)
{
    ScreenText::drawBox(target, {area.left - kRimWidth, area.top - kRimWidth, area.width + 2.f * kRimWidth,
        area.height + 2.f * kRimWidth}, fill, Palette::kRim, kRimWidth);
}

/// A long line cut at the spaces nearest to even parts, so that the parts are about as long.
std::vector<std::string> inLines(const std::string& text)
{
    const std::size_t count
        = std::clamp<std::size_t>((text.size() + kProblemLineBytes - 1) / kProblemLineBytes, 1, kMostProblemLines);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t line = 1; line < count; ++line) {
        const std::size_t even = text.size() * line / count;
        std::size_t cut = text.rfind(' ', even);
        const std::size_t after = text.find(' ', even);
        if (cut == std::string::npos || cut < start || (after != std::string::npos && after - even < even - cut))
            cut = after;
        if (cut == std::string::npos)
            break;
        lines.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::optional<std::pair<std::uintmax_t, fs::file_time_type>> stampOf(const std::string& file)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const fs::file_time_type changed = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return std::make_pair(size, changed);
}

/// Reads, checks and draws one map; the stamp is taken first, so a change made meanwhile reads it again.
LevelSelectState::MapReading readMap(const std::string& mapFile, const std::string& onDisk, unsigned pictureSide)
{
    LevelSelectState::MapReading reading;
    reading.stamp = stampOf(onDisk);
    const MapLoader::Level level = MapLoader::readLevel(mapFile);
    reading.title = level.map.getPropertyText("title");
    reading.description = level.map.getPropertyText("description");
    reading.medals = Medals::of(level.map);
    const LevelChoice::Verdict verdict = LevelChoice::judge(level);
    reading.problem = verdict.problem;
    // A map that cannot be played is not drawn: it may be far too large to draw, and is not to be chosen.
    if (!verdict.isPlayable())
        reportFailure(verdict.reason);
    else if (pictureSide > 0)
        reading.picture = GardenPicture::make(level, pictureSide);
    return reading;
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

    // The bests of the pace the next game is played at; the other paces' are not these games'.
    const int pace = PlayerSettings::getInstance().get().pace;
    gardens = readGardens(RecordStore().loadAll(pace), kPictureSide, readings, pace);

    sf::RenderWindow& window = RenderManager::getInstance().getWindow();
    window.setView(DesignSpace::view(window.getSize()));
    ScreenKit::addBackground("Startscreen", TextureKey::StartScreen);

    buttons.setButtons(buttonAreas());
    // The click on Play is still held: it presses no garden that comes under it.
    if (InputManager::getInstance().isMouseDown(ActionName::LeftClick))
        buttons.spendHeldClick();
    // The level the start screen showed the best of: the one played last, unless it cannot be
    // played now; then the first that can be, or Back when none can.
    const std::string current = LevelChoice::getInstance().getLevelName();
    const auto playable = [](const Garden& garden) { return garden.isPlayable(); };
    const auto last = std::find_if(gardens.begin(), gardens.end(),
        [&](const Garden& garden) { return garden.fileName == current && garden.isPlayable(); });
    const auto opening = last != gardens.end() ? last : std::find_if(gardens.begin(), gardens.end(), playable);
    buttons.focus(static_cast<std::size_t>(opening - gardens.begin()));
}

void LevelSelectState::exit()
{
    gardens.clear();
    GameState::exit();
}

std::vector<LevelSelectState::Garden> LevelSelectState::readGardens(
    const RecordBook& book, unsigned pictureSide, MapReadings& readings, int pace)
{
    std::vector<Garden> gardens;
    for (const char* name : ShippedLevels::kFileNames) {
        const std::string mapFile = ShippedLevels::pathOf(name);
        const std::string onDisk = GameFolder::resolve(mapFile);
        const auto kept = readings.find(onDisk);
        if (kept == readings.end() || kept->second.stamp != stampOf(onDisk))
            readings[onDisk] = readMap(mapFile, onDisk, pictureSide);
        const MapReading& reading = readings[onDisk];
        Garden garden;
        garden.fileName = name;
        garden.title = LevelChoice::shownTitle(reading.title, name);
        garden.description = trLevel(reading.description);
        const auto records = book.find(name);
        if (records != book.end() && records->second.best)
            garden.bestSeconds = records->second.best->seconds;
        garden.pace = pace;
        garden.medals = reading.medals;
        garden.picture = reading.picture;
        garden.problem = reading.problem;
        gardens.push_back(std::move(garden));
    }
    return gardens;
}

std::vector<LevelSelectState::Garden> LevelSelectState::readGardens(const RecordBook& book, unsigned pictureSide)
{
    MapReadings fresh;
    return readGardens(book, pictureSide, fresh);
}

void LevelSelectState::update(float deltaTime)
{
    const bool back = InputManager::getInstance().wasPressed(ActionName::Back);
    const auto pressed = back ? std::optional<std::size_t>(backButton()) : buttons.update();
    // A press on a garden that cannot be played starts nothing: its card says why.
    if (pressed && *pressed == backButton()) {
        GameStateManager::getInstance().setState(StateName::Menu);
    } else if (pressed && gardens[*pressed].isPlayable()) {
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
        drawCard(target, card, gardens[index].isPlayable() ? kCardColour : kDeadCardColour);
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
    return garden.bestSeconds ? ScreenKit::bestLine(*garden.bestSeconds, garden.pace) : tr("Not played yet");
}

std::string LevelSelectState::medalLine(const Garden& garden)
{
    if (!garden.medals || !garden.bestSeconds)
        return "";
    return ScreenKit::medalName(garden.medals->reached(*garden.bestSeconds));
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
        const sf::FloatRect card = cardArea(index);
        const float top = card.top;
        const float deadLeft = card.left + kDeadTextFromCard;
        const float deadWidth = card.width - 2.f * kDeadTextFromCard;
        const float textLeft = card.left + kTextFromCard;
        const float textWidth = card.width - kTextFromCard - 30.f;
        if (!garden.isPlayable()) {
            all.push_back(
                {garden.title, 52, {deadLeft, top + 14.f}, deadWidth, leftAligned(Palette::kPale, true)});
            all.push_back(
                {tr("Cannot be played"), 32, {deadLeft, top + 80.f}, deadWidth, leftAligned(kWarning, true)});
            // A level designer's words, as the level checker says them.
            float lineTop = top + 124.f;
            for (const std::string& part : inLines(garden.problem)) {
                all.push_back({part, 28, {deadLeft, lineTop}, deadWidth,
                    leftAligned(sf::Color(0xfb, 0xf6, 0xea), false)});
                lineTop += 34.f;
            }
            continue;
        }
        // Larger words take more of the card's height between its title and its record.
        const float grown = ScreenText::textScale() - 1.f;
        all.push_back({garden.title, 52, {textLeft, top + 22.f - 8.f * grown}, textWidth, leftAligned(Palette::kPale, true)});
        all.push_back({garden.description, 32, {textLeft, top + 96.f + 12.f * grown}, textWidth,
            leftAligned(Palette::kCream, false)});
        const float medalWidth = ScreenText::sized(kMedalWidth);
        all.push_back({recordLine(garden), 34, {textLeft, top + 154.f + 36.f * grown}, textWidth - medalWidth,
            leftAligned(
                garden.bestSeconds ? Palette::kPale : sf::Color(0xc8, 0xd8, 0xb0), garden.bestSeconds.has_value())});
        // Beside the best time, at the card's right.
        const std::string medal = medalLine(garden);
        if (!medal.empty())
            all.push_back({medal, 34, {textLeft + textWidth - medalWidth + 20.f, top + 154.f + 36.f * grown}, medalWidth - 20.f,
                leftAligned(ScreenKit::medalInk(garden.medals->reached(*garden.bestSeconds)), true)});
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
