/*
 * Decides which hint of a first game is on screen, and words and places it. Once per update, look
 * turns the garden's state and the farmer's deeds into moments, and update settles the deeds,
 * queues hints that are due, ends one whose time is up and brings on the next. A hint passes from
 * offered and waiting to current, while the settings' hintsSeen carries finished ones over to
 * later games. Drawing only reads current, so the place and the key names are worked out anew each
 * time. A game has to begin with start, which sets the plant count that look compares against.
 */
#include "states/Hints.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "app/PlayerSettings.hpp"
#include "gameplay/CowAICmp.hpp"
#include "gameplay/PlantAICmp.hpp"
#include "gameplay/WaterNotiCmp.hpp"
#include "platform/Translation.hpp"
#include "scene/DesignSpace.hpp"
#include "scene/GameObjectManager.hpp"
#include "scene/ObjectType.hpp"
#include "scene/SpriteAnimationCmp.hpp"
#include "states/BindingNames.hpp"
#include "states/LossNotice.hpp"
#include "states/Palette.hpp"

#include <SFML/Window/Mouse.hpp>

#include <algorithm>

namespace loam {
namespace {

/// Below the play strip, which ends 56 px from the top, and as far from the bottom when lower.
constexpr float kFromEdge = 80.f;
// At the "normal" text size; place scales it with the words.
const sf::Vector2f kSize(1120.f, 112.f);
constexpr float kEdge = 2.f;
// Used twice: the gap under the loss notice, and the space between the paper's edge and its words.
constexpr float kMargin = 16.f;
/// The How-to-play panel's parchment, so that a hint reads as the game's own advice.
const sf::Color kPaper(250, 242, 214, 235);

Lettering ink(sf::Color colour, bool bold)
{
    Lettering look;
    look.fill = colour;
    look.outlineThickness = 0.f;
    look.bold = bold;
    return look;
}

// The shared area, 0 when the boxes only touch or one of them is empty, so a missing farmer never
// pushes the hint away.
float overlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    sf::FloatRect common;
    return a.intersects(b, common) ? common.width * common.height : 0.f;
}

/// The ways to swing the axe: the mouse's button ("click" for the left one) and the axe's keys,
/// or the pad's button alone while the pad is in use.
std::vector<std::string> axeWays()
{
    std::vector<std::string> ways;
    const InputManager& input = InputManager::getInstance();
    if (!input.isPadInUse()) {
        const std::vector<int> buttons = input.keysOf(ActionName::LeftClick);
        // TRANSLATORS: how to swing the axe with the mouse, as in "Swing the axe next to the cow: click or F".
        const std::string click = tr("click");
        if (std::find(buttons.begin(), buttons.end(), sf::Mouse::Left) != buttons.end())
            ways.push_back(click);
        // Other mouse buttons are named only when the left one is not bound, so "click" stands
        // alone for the mouse.
        if (ways.empty()) {
            const std::vector<std::string> names = boundButtonNames(ActionName::LeftClick);
            ways.insert(ways.end(), names.begin(), names.end());
        }
    }
    const std::vector<std::string> keys = boundKeyNames(ActionName::Axe);
    ways.insert(ways.end(), keys.begin(), keys.end());
    return ways;
}

std::string axeLine()
{
    const std::vector<std::string> ways = axeWays();
    if (ways.empty())
        return tr("Swing the axe next to the cow");
    if (ways.size() == 1)
        return fillIn(tr("Swing the axe next to the cow: {1}"), {ways[0]});
    // Further ways are joined into {2}: "click", "F" and "G" read as "click or F/G".
    std::string rest = ways[1];
    for (std::size_t i = 2; i < ways.size(); ++i)
        rest += "/" + ways[i];
    // TRANSLATORS: {1} is "click", {2} the axe's key, as in "Swing the axe next to the cow: click or F".
    return fillIn(tr("Swing the axe next to the cow: {1} or {2}"), {ways[0], rest});
}

}

// These names are what hintsSeen is searched for: with one altered, a hint already learnt would
// come again.
std::string Hints::nameOf(Hint hint)
{
    switch (hint) {
    case Hint::Pet:
        return "pet";
    case Hint::Refill:
        return "refill";
    case Hint::Axe:
        return "axe";
    case Hint::Grief:
        return "grief";
    }
    return {};
}

bool Hints::isSeen(Hint hint)
{
    const std::vector<std::string>& seen = PlayerSettings::getInstance().get().hintsSeen;
    return std::find(seen.begin(), seen.end(), nameOf(hint)) != seen.end();
}

void Hints::start(std::size_t plants)
{
    current.reset();
    waiting.clear();
    offered.clear();
    plantsBefore = plants;
}

// The deeds pass through untouched and the garden's moments are filled in beside them. Call it
// once an update, as it moves plantsBefore on.
HintMoments Hints::look(std::size_t plantsLeft, HintMoments deeds)
{
    const GameObjectManager& objects = GameObjectManager::getInstance();
    for (const auto& plant : objects.getLiveObjectsByType(ObjectType::Plant)) {
        const auto behaviour = plant->getComponent<PlantAICmp>();
        if (behaviour && behaviour->state == PlantAICmp::Warning) {
            deeds.plantWarns = true;
            break;
        }
    }
    if (const auto player = objects.getGameObject(kPlayerId)) {
        if (const auto can = player->getComponent<WaterNotiCmp>())
            deeds.canDry = can->getCharges() <= 0;
    }
    deeds.cowEats = cowEating;
    // True for a single update per loss: from 5 plants to 4 it is set, and at the next look 4 is
    // compared with 4.
    deeds.plantLost = plantsLeft < plantsBefore;
    plantsBefore = plantsLeft;
    return deeds;
}

void Hints::update(const HintMoments& moments)
{
    // Deeds are settled before hints are offered, so a hint whose deed falls in the same update as
    // its moment is not shown.
    if (moments.petted)
        done(Hint::Pet);
    if (moments.refilled)
        done(Hint::Refill);
    if (moments.swungAtCow)
        done(Hint::Axe);

    // Checked after the deeds, so these are kept with hints off. The offered list stays, so a hint
    // dropped here does not return in this game.
    if (!PlayerSettings::getInstance().get().hints) {
        current.reset();
        waiting.clear();
        return;
    }
    // When several fall due in one update, this order is the order they are shown in.
    if (moments.plantWarns)
        offer(Hint::Pet);
    if (moments.canDry)
        offer(Hint::Refill);
    if (moments.cowEats)
        offer(Hint::Axe);
    if (moments.plantLost)
        offer(Hint::Grief);

    if (current && shownFor.getElapsedTime().asSeconds() >= kShowSeconds) {
        // Copied because current is emptied before the hint is looked at. Apart from Grief, a hint
        // that runs out is not marked seen and may come again in a later game.
        const Hint over = *current;
        current.reset();
        if (over == Hint::Grief)
            done(Hint::Grief);
    }
    if (!current)
        showNext();
}

void Hints::offer(Hint hint)
{
    // A moment such as a dry can lasts many updates; the offered list lets it queue its hint just
    // once.
    if (isSeen(hint) || std::find(offered.begin(), offered.end(), hint) != offered.end())
        return;
    offered.push_back(hint);
    waiting.push_back(hint);
}

void Hints::done(Hint hint)
{
    // The hint leaves the queue as well as the screen, and the others keep their order.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), hint), waiting.end());
    if (current == hint)
        current.reset();
    // Deeds are repeated all game long; stopping here keeps the name in the list once and the
    // settings from being changed each time.
    if (isSeen(hint))
        return;
    PlayerSettings::getInstance().change([&hint](Settings& settings) { settings.hintsSeen.push_back(nameOf(hint)); });
}

void Hints::showNext()
{
    while (!waiting.empty()) {
        const Hint next = waiting.front();
        waiting.pop_front();
        // Show hints again may have come and gone, but a hint done meanwhile stays done.
        if (isSeen(next))
            continue;
        current = next;
        shownFor.restart();
        return;
    }
}

// Every hint needs its case here with exactly two texts, as lines reads the first and the second.
std::vector<std::string> Hints::words(Hint hint)
{
    const InputManager& input = InputManager::getInstance();
    switch (hint) {
    case Hint::Pet:
        return {tr("A plant is upset"),
            fillIn(input.holdsToPet() ? tr("Hold {1} next to it to pet it") : tr("Press {1} next to it to pet it"),
                {boundKeys(ActionName::Pet)})};
    case Hint::Refill:
        return {tr("The can is empty"),
            fillIn(input.holdsToRefill() ? tr("Hold {1} at the pond to refill") : tr("Press {1} at the pond to refill"),
                {boundKeys(ActionName::Space)})};
    case Hint::Axe:
        return {tr("A cow is eating your plants"), axeLine()};
    case Hint::Grief:
        return {tr("A plant was lost"), tr("Plants next to a lost one grieve: keep the bed happy")};
    }
    return {};
}

sf::FloatRect Hints::place(const sf::FloatRect& farmer)
{
    // Larger words grow the paper, from the middle of the screen's width.
    const sf::Vector2f size = ScreenText::sized(kSize);
    const float left = (static_cast<float>(DesignSpace::width) - size.x) / 2.f;
    // Under the play strip and the notice of a lost plant, which larger words push down: the hint
    // about a lost plant comes with that notice.
    const sf::FloatRect notice = LossNotice::area();
    // A notice ending at 90 puts the hint at 106; one ending at 64 or above leaves it at 80.
    const float highest = std::max(kFromEdge, notice.top + notice.height + kMargin);
    const sf::FloatRect top(sf::Vector2f(left, highest), size);
    const sf::FloatRect lower(sf::Vector2f(left, static_cast<float>(DesignSpace::height) - kFromEdge - size.y), size);
    if (overlap(top, farmer) <= 0.f)
        return top;
    // When the farmer reaches into both places, the less covered one wins, and the lower one on a
    // tie.
    return overlap(lower, farmer) <= overlap(top, farmer) ? lower : top;
}

sf::FloatRect Hints::farmerOnScreen(const sf::RenderTarget& target, const sf::View& world)
{
    const auto farmer = GameObjectManager::getInstance().getGameObject(kPlayerId);
    const auto animation = farmer ? farmer->getComponent<SpriteAnimationCmp>() : nullptr;
    if (!animation)
        return {};
    const sf::FloatRect box = animation->getSprite()->getGlobalBounds();
    const sf::View design = DesignSpace::view(target.getSize());
    // From the world to the target's pixels, then from those to design coordinates, as the two
    // views share only the pixels.
    const auto toDesign = [&](sf::Vector2f point) {
        return target.mapPixelToCoords(target.mapCoordsToPixel(point, world), design);
    };
    const sf::Vector2f from = toDesign({box.left, box.top});
    // Both corners are mapped and subtracted, so the size follows the world view's zoom too.
    const sf::Vector2f to = toDesign({box.left + box.width, box.top + box.height});
    return {from, to - from};
}

std::vector<ScreenLine> Hints::lines(Hint hint, const sf::FloatRect& area)
{
    const std::vector<std::string> said = words(hint);
    // At the normal size this leaves 1120 - 2 * (2 + 16) = 1084 for the words.
    const float width = area.width - 2.f * (kEdge + kMargin);
    const float x = area.left + area.width / 2.f;
    return {
        {said[0], 30, sf::Vector2f(x, area.top + ScreenText::sized(22.f)), width, ink(Palette::kParchmentTitle, true)},
        {said[1], 28, sf::Vector2f(x, area.top + ScreenText::sized(66.f)), width, ink(Palette::kParchmentInk, false)},
    };
}

void Hints::draw(sf::RenderTarget& target, const sf::Font& font, const sf::FloatRect& farmer) const
{
    if (!current)
        return;
    // Placed afresh at each draw, so the paper can change places while the farmer walks.
    const sf::FloatRect area = place(farmer);
    ScreenText::drawBox(target, area, kPaper, Palette::kParchmentTitle, kEdge);
    ScreenText::drawLines(target, font, lines(*current, area));
}

}
