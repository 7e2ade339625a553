/*
 * Turns reported deeds into short-lived effects and paints them over the world. Each reporting
 * method works out a rectangle and hands it to add, which stamps it with the play time and, where
 * it should follow an object, a weak link to that object. On each draw, the effect's age becomes a
 * progress value that drives its movement, size and fading, so nothing is stored from frame to
 * frame. The painters share one sprite, one circle and one rectangle, so each must set whatever
 * another may have changed. Effects stay in the list until forgetPast or clear removes them, and
 * init must come before petted, which measures the heart sprite.
 */
#include "states/DeedEffects.hpp"

#include "gameplay/IconCmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "platform/TimeSource.hpp"
#include "scene/AnimationKeys.hpp"
#include "scene/DrawStats.hpp"
#include "scene/GameObject.hpp"
#include "states/ReachMarks.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

namespace loam {
namespace {

constexpr float kTurn = 6.2831853f;

/// A heart of 7 x 6 pixels; 'o' is its shine.
constexpr const char* kHeartRows[] = {
    ".##.##.",
    "#o#####",
    "#######",
    ".#####.",
    "..###..",
    "...#...",
};
const sf::Color kHeartInk(236, 72, 108);
const sf::Color kHeartShine(255, 214, 224);
const sf::Color kWater(120, 196, 255);
const sf::Color kBrightWater(200, 236, 255);
const sf::Color kDust(214, 196, 160);

/// How far in front of the farmer his can pours, in world pixels.
constexpr float kPourReach = 10.f;

// Scales the alpha the colour already has, so a tint of alpha 110 at progress 0.5 comes out at 55.
// The clamp keeps the result within what a byte can hold.
sf::Color faded(sf::Color colour, float progress)
{
    colour.a = static_cast<sf::Uint8>(static_cast<float>(colour.a) * std::clamp(1.f - progress, 0.f, 1.f));
    return colour;
}

sf::Vector2f centreOf(const sf::FloatRect& area)
{
    return {area.left + area.width / 2.f, area.top + area.height / 2.f};
}

/// The way the farmer pours: his watering pose says it, down when he holds none.
sf::Vector2f pouringWay(const GameObject& farmer)
{
    // A farmer with no animation component is treated as watering down, and any pose other than
    // the three named ends in the same default.
    const auto animation = farmer.getComponent<SpriteAnimationCmp>();
    switch (animation ? animation->getAnimation() : FarmerAnimation::WaterDown) {
    case FarmerAnimation::WaterUp:
        return {0.f, -1.f};
    case FarmerAnimation::WaterLeft:
        return {-1.f, 0.f};
    case FarmerAnimation::WaterRight:
        return {1.f, 0.f};
    default:
        return {0.f, 1.f};
    }
}

sf::FloatRect moved(sf::FloatRect area, sf::Vector2f by)
{
    area.left += by.x;
    area.top += by.y;
    return area;
}

}

float DeedEffects::spanOf(Kind kind)
{
    switch (kind) {
    case Kind::Heart:
        return 0.9f;
    case Kind::Splash:
        return 0.5f;
    // Icon fills, can drops, can fills and dust all last this long; a newly added kind would too
    // unless it gets its own case.
    default:
        return 0.6f;
    }
}

DeedEffects::DeedEffects(GameObject& owner, sf::RenderTarget& target)
    : IRenderComponent(owner, target)
{
}

bool DeedEffects::init()
{
    // The width is written by hand, so every row must hold at least this many characters; the
    // height follows the number of rows.
    const unsigned width = 7;
    const unsigned height = sizeof kHeartRows / sizeof kHeartRows[0];
    sf::Image picture;
    picture.create(width, height, sf::Color::Transparent);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            if (kHeartRows[y][x] == '#')
                picture.setPixel(x, y, kHeartInk);
            else if (kHeartRows[y][x] == 'o')
                picture.setPixel(x, y, kHeartShine);
        }
    }
    if (!heartPicture.loadFromImage(picture))
        return false;
    // The sprite only points at the texture, so the texture must live as long as the sprite does;
    // both are members for that reason.
    heart.setTexture(heartPicture, true);
    return true;
}

void DeedEffects::add(Kind kind, const std::shared_ptr<const GameObject>& on, const sf::FloatRect& area, float from)
{
    Effect effect;
    effect.kind = kind;
    effect.area = area;
    effect.start = TimeSource::playNow();
    effect.from = from;
    // Without an object the id stays empty and the weak link never locks, which pins the effect to
    // the spot given.
    if (on) {
        effect.of = on->getId();
        effect.on = on;
        effect.onAt = on->getPosition();
    }
    effects.push_back(std::move(effect));
}

// May be called on every frame of a petting: a heart younger than kHeartEvery on the same plant
// makes the call do nothing. Other plants keep their own rhythm, since hearts are matched by id.
// The plant must not be null.
void DeedEffects::petted(const std::shared_ptr<const GameObject>& plant)
{
    const sf::Time now = TimeSource::playNow();
    const bool heartRising = std::any_of(effects.begin(), effects.end(), [&](const Effect& effect) {
        return effect.kind == Kind::Heart && effect.of == plant->getId()
            && (now - effect.start).asSeconds() < kHeartEvery;
    });
    if (heartRising)
        return;
    const sf::FloatRect figure = ReachMarks::figureOf(*plant);
    const sf::Vector2f size(heart.getLocalBounds().width, heart.getLocalBounds().height);
    // Each heart a little beside the last, so that a long petting sends up a wavering column.
    const int hearts = static_cast<int>(std::count_if(effects.begin(), effects.end(),
        [&](const Effect& effect) { return effect.kind == Kind::Heart && effect.of == plant->getId(); }));
    const float aside = static_cast<float>(hearts % 3 - 1) * 3.f;
    add(Kind::Heart, plant,
        {figure.left + (figure.width - size.x) / 2.f + aside, figure.top + figure.height * 0.3f, size.x, size.y});
}

void DeedEffects::watered(const std::shared_ptr<const GameObject>& plant)
{
    add(Kind::Splash, plant, ReachMarks::groundUnder(*plant));
    for (const auto& component : plant->getComponents()) {
        const auto icon = std::dynamic_pointer_cast<IconCmp>(component);
        // Only a water icon that has a sprite gives an area to fill; a plant without one still
        // gets its splash.
        if (icon && icon->getKind() == IconCmp::Water && icon->getSprite())
            add(Kind::IconFill, plant, icon->getSprite()->getGlobalBounds());
    }
}

void DeedEffects::spilled(const std::shared_ptr<const GameObject>& farmer)
{
    // On the ground where it fell: it does not walk on with the farmer.
    add(Kind::Splash, nullptr, moved(ReachMarks::groundUnder(*farmer), pouringWay(*farmer) * kPourReach));
}

void DeedEffects::chargeSpent(const std::shared_ptr<const GameObject>& farmer, const WaterNotiCmp& can)
{
    if (can.getCapacity() <= 0)
        return;
    const sf::FloatRect bar = can.getBackground().getGlobalBounds();
    const float share = bar.width / static_cast<float>(can.getCapacity());
    // Expects the can's count to have dropped already, so the count points at the slot just
    // emptied. With a bar 40 wide, a capacity of 4 and 2 charges left, the drop is 10 wide and
    // starts 20 from the left, over the third slot.
    add(Kind::CanDrop, farmer,
        {bar.left + share * static_cast<float>(can.getCharges()), bar.top, share, can.getFill().getSize().y});
}

void DeedEffects::canFilled(const std::shared_ptr<const GameObject>& farmer, const WaterNotiCmp& can, int chargesBefore)
{
    // Also guards the division below against a zero capacity, and shows nothing when the can
    // gained no water.
    if (can.getCapacity() <= 0 || chargesBefore >= can.getCharges())
        return;
    const float from = static_cast<float>(chargesBefore) / static_cast<float>(can.getCapacity());
    add(Kind::CanFill, farmer, can.getBackground().getGlobalBounds(), from);
}

void DeedEffects::sentHome(const GameObject& cow, sf::Vector2f home)
{
    const sf::FloatRect ground = ReachMarks::groundUnder(cow);
    add(Kind::Dust, nullptr, ground);
    // The landing spot is found from the cow's present position, so this must run before the cow
    // is moved; afterwards the offset would be zero and both puffs would coincide.
    add(Kind::Dust, nullptr, moved(ground, home - cow.getPosition()));
}

void DeedEffects::forgetPast()
{
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                      [](const Effect& effect) { return progressOf(effect) >= 1.f; }),
        effects.end());
}

sf::FloatRect DeedEffects::areaOf(const Effect& effect)
{
    const auto on = effect.on.lock();
    // Shifts the recorded area by how far the object has moved since the start. Once the object is
    // gone, the area is again the one recorded at the start.
    return on ? moved(effect.area, on->getPosition() - effect.onAt) : effect.area;
}

// Not capped: a splash 0.75 seconds old gives 1.5. forgetPast relies on values of 1 and above to
// find finished effects.
float DeedEffects::progressOf(const Effect& effect)
{
    return (TimeSource::playNow() - effect.start).asSeconds() / spanOf(effect.kind);
}

void DeedEffects::draw()
{
    for (const Effect& effect : effects) {
        // An effect past its span but not yet dropped is held at progress 1, where every kind has
        // faded to nothing.
        const float progress = std::clamp(progressOf(effect), 0.f, 1.f);
        const sf::FloatRect area = areaOf(effect);
        switch (effect.kind) {
        case Kind::Heart:
            drawHeart(area, progress);
            break;
        case Kind::Splash:
            drawSplash(area, progress);
            break;
        case Kind::IconFill:
            drawIconFill(area, progress);
            break;
        case Kind::CanDrop:
            drawCanDrop(area, progress);
            break;
        case Kind::CanFill:
            drawCanFill(area, effect.from, progress);
            break;
        case Kind::Dust:
            drawDust(area, progress);
            break;
        }
    }
}

void DeedEffects::drawHeart(const sf::FloatRect& area, float progress)
{
    // Rising and swaying, whole pixels at a time as the sprites move.
    const float rise = std::round(14.f * progress);
    const float sway = std::round(1.5f * std::sin(progress * kTurn));
    heart.setPosition(std::round(area.left) + sway, std::round(area.top) - rise);
    // White keeps the picture's own colours. Squaring the progress delays the fade: halfway
    // through, three quarters of the opacity is left.
    heart.setColor(faded(sf::Color::White, progress * progress));
    renderWindow.draw(heart);
    DrawStats::addDrawCall();
}

void DeedEffects::drawSplash(const sf::FloatRect& area, float progress)
{
    const sf::Vector2f centre = centreOf(area);
    // A ripple spreading on the ground, and drops thrown out and falling back.
    const float spread = 0.4f + 0.6f * progress;
    dot.setRadius(1.f);
    dot.setOrigin(1.f, 1.f);
    // With a radius of 1, the scale is the ripple's half-width and half-height in pixels. Over an
    // area 20 wide the half-width grows from 4 to 10.
    dot.setScale(area.width / 2.f * spread, area.height / 2.f * spread);
    dot.setPosition(centre);
    dot.setFillColor(faded(sf::Color(kWater.r, kWater.g, kWater.b, 110), progress));
    renderWindow.draw(dot);
    DrawStats::addDrawCall();

    // The ripple's scale would otherwise stretch the drops as well.
    dot.setScale(1.f, 1.f);
    dot.setFillColor(faded(kWater, progress));
    constexpr int kDrops = 6;
    for (int k = 0; k < kDrops; ++k) {
        const float angle = kTurn * (static_cast<float>(k) + 0.5f) / static_cast<float>(kDrops);
        const float out = area.width * 0.5f * progress + 2.f;
        // A parabola that is zero at both ends and peaks at 10 pixels halfway; at progress 0.25
        // the drop is 7.5 up.
        const float up = 10.f * progress * (1.f - progress) * 4.f;
        dot.setPosition(centre.x + out * std::cos(angle), centre.y + out * 0.5f * std::sin(angle) - up);
        renderWindow.draw(dot);
        DrawStats::addDrawCall();
    }
}

void DeedEffects::drawIconFill(const sf::FloatRect& area, float progress)
{
    // Water rising in the icon through the first half, then fading.
    const float height = area.height * std::min(1.f, progress * 2.f);
    block.setSize(sf::Vector2f(area.width, height));
    // The top moves up as the height grows, which keeps the water's lower edge on the icon's
    // bottom.
    block.setPosition(area.left, area.top + area.height - height);
    block.setFillColor(faded(sf::Color(kWater.r, kWater.g, kWater.b, 170), std::max(0.f, progress * 2.f - 1.f)));
    renderWindow.draw(block);
    DrawStats::addDrawCall();
}

void DeedEffects::drawCanDrop(const sf::FloatRect& area, float progress)
{
    block.setSize(sf::Vector2f(area.width, area.height));
    // The squared progress makes the piece fall ever faster: 2 pixels by halfway, 8 at the end.
    block.setPosition(area.left, area.top + std::round(8.f * progress * progress));
    block.setFillColor(faded(kBrightWater, progress));
    renderWindow.draw(block);
    DrawStats::addDrawCall();
}

void DeedEffects::drawCanFill(const sf::FloatRect& area, float from, float progress)
{
    // Bright water runs in from what the can held to full, then settles into the bar's own blue.
    const float reached = from + (1.f - from) * std::min(1.f, progress * 2.f);
    // Only the newly gained part is covered. For a can that was half full, progress 0.25 gives a
    // reach of 0.75, so the block is a quarter of the bar wide and starts at its middle.
    block.setSize(sf::Vector2f(area.width * (reached - from), area.height - 1.f));
    block.setPosition(area.left + area.width * from, area.top);
    block.setFillColor(faded(kBrightWater, std::max(0.f, progress * 2.f - 1.f)));
    renderWindow.draw(block);
    DrawStats::addDrawCall();
}

void DeedEffects::drawDust(const sf::FloatRect& area, float progress)
{
    const sf::Vector2f centre = centreOf(area);
    const float radius = 1.5f + 3.f * progress;
    dot.setScale(1.f, 1.f);
    dot.setRadius(radius);
    // The origin must follow the radius, which grows from 1.5 to 4.5, or the puffs would drift off
    // their centres as they swell.
    dot.setOrigin(radius, radius);
    dot.setFillColor(faded(sf::Color(kDust.r, kDust.g, kDust.b, 220), progress));
    constexpr int kPuffs = 5;
    for (int k = 0; k < kPuffs; ++k) {
        const float angle = kTurn * static_cast<float>(k) / static_cast<float>(kPuffs);
        const float out = 2.f + area.width * 0.45f * progress;
        // Halving the vertical part flattens the ring into an ellipse, so the puffs seem to spread
        // along the ground while lifting 3 pixels.
        dot.setPosition(centre.x + out * std::cos(angle), centre.y + out * 0.5f * std::sin(angle) - 3.f * progress);
        renderWindow.draw(dot);
        DrawStats::addDrawCall();
    }
}

}
