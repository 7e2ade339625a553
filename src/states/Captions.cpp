#include "states/Captions.hpp"

#include "app/PlayerSettings.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"

#include <cmath>

namespace loam {
namespace {

const sf::Vector2f kSize(1000.f, 44.f);
/// Clear of the arrows along the bottom edge, and of a hint's box above.
constexpr float kFromBottom = 80.f;
constexpr float kGap = 12.f;
constexpr float kMargin = 10.f;

int weightOf(Captions::Sound sound)
{
    switch (sound) {
    case Captions::Sound::PlantExploded:
        return 2;
    case Captions::Sound::CanEmpty:
    case Captions::Sound::CanFull:
        return 1;
    case Captions::Sound::CowEating:
        break;
    }
    return 0;
}

bool captionsOn()
{
    return PlayerSettings::getInstance().get().captions;
}

std::string blastText(Captions::Direction from)
{
    using Direction = Captions::Direction;
    switch (from) {
    case Direction::Left:
        // TRANSLATORS: captions for the sound of a plant bursting out of sight; the end says which way it lies.
        return tr("A plant exploded: left");
    case Direction::Right:
        return tr("A plant exploded: right");
    case Direction::Up:
        return tr("A plant exploded: up");
    case Direction::Down:
        return tr("A plant exploded: down");
    case Direction::UpLeft:
        return tr("A plant exploded: up-left");
    case Direction::UpRight:
        return tr("A plant exploded: up-right");
    case Direction::DownLeft:
        return tr("A plant exploded: down-left");
    case Direction::DownRight:
        return tr("A plant exploded: down-right");
    case Direction::None:
        break;
    }
    // TRANSLATORS: a caption for the sound of a plant bursting in sight.
    return tr("A plant exploded");
}

}

void Captions::heard(Sound sound, Direction from)
{
    if (!captionsOn())
        return;
    if (const auto now = shown(); now && weightOf(sound) < weightOf(*now))
        return;
    current = Line {sound, from};
    shownFor.restart();
}

void Captions::heardBlast(sf::Vector2f point, const sf::FloatRect& seen)
{
    heard(Sound::PlantExploded, directionOf(point, seen));
}

Captions::Direction Captions::directionOf(sf::Vector2f point, const sf::FloatRect& seen)
{
    if (seen.contains(point))
        return Direction::None;
    const float dx = point.x - (seen.left + seen.width / 2.f);
    const float dy = point.y - (seen.top + seen.height / 2.f);
    // Eighths of a turn counted anticlockwise from the right, the world's y running down.
    const double eighth = std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) / std::atan(1.0);
    const int sector = (static_cast<int>(std::lround(eighth)) + 8) % 8;
    static const Direction kAround[] = {Direction::Right, Direction::UpRight, Direction::Up, Direction::UpLeft,
        Direction::Left, Direction::DownLeft, Direction::Down, Direction::DownRight};
    return kAround[sector];
}

std::optional<Captions::Sound> Captions::shown() const
{
    if (!current || !captionsOn() || shownFor.getElapsedTime().asSeconds() >= kShowSeconds)
        return std::nullopt;
    return current->sound;
}

std::string Captions::text() const
{
    const auto sound = shown();
    if (!sound)
        return "";
    switch (*sound) {
    case Sound::PlantExploded:
        return blastText(current->from);
    case Sound::CowEating:
        // TRANSLATORS: a caption for the sound of a cow eating a plant.
        return tr("A cow is eating");
    case Sound::CanEmpty:
        // TRANSLATORS: a caption for the sound of the watering can pressed with no water left.
        return tr("The can is empty");
    case Sound::CanFull:
        // TRANSLATORS: a caption for the sound of the watering can filled up.
        return tr("The can is full");
    }
    return "";
}

sf::FloatRect Captions::place(const sf::FloatRect& hint)
{
    const float left = (static_cast<float>(DesignSpace::width) - kSize.x) / 2.f;
    const float top = static_cast<float>(DesignSpace::height) - kFromBottom - kSize.y;
    const sf::FloatRect low(sf::Vector2f(left, top), kSize);
    if (!low.intersects(hint))
        return low;
    return {sf::Vector2f(left, hint.top - kGap - kSize.y), kSize};
}

std::vector<ScreenLine> Captions::lines(const sf::FloatRect& area) const
{
    // As the strip's words: capitals about 16 px high, in the middle of the box.
    return {{text(), 22, sf::Vector2f(area.left + area.width / 2.f, area.top + 8.f),
        area.width - 2.f * (ScreenText::kPanelEdge + kMargin), ScreenText::panelInk()}};
}

void Captions::draw(sf::RenderTarget& target, const sf::Font& font, const sf::FloatRect& hint) const
{
    if (!isShown())
        return;
    const sf::FloatRect area = place(hint);
    ScreenText::drawPanel(target, area);
    ScreenText::drawLines(target, font, lines(area));
}

}
