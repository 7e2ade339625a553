#include "states/HowToPlay.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"

#include "platform/PadEvent.hpp"
#include "platform/Translation.hpp"
#include "states/BindingNames.hpp"
#include "states/Palette.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace loam {
namespace {

const sf::Color kTitleInk = Palette::kParchmentTitle;
const sf::Color kKeyInk(0x3f, 0x58, 0x96);
const sf::Color kInk = Palette::kParchmentInk;
/// The panel the start screen's picture leaves blank, which holds the words at the "normal" text
/// size; larger words get a panel of their own, grown from its bottom-right corner.
const sf::FloatRect kPictureArea(1208.f, 360.f, 648.f, 656.f);
const sf::Vector2f kOwnPanelCorner(1880.f, 1044.f);
constexpr float kWidest = 930.f;
constexpr float kHighest = 1000.f;
/// In the picture's panel: where the keys' column and the deeds' column start from its left, and
/// how wide each is.
constexpr float kKeysX = 32.f;
constexpr float kDeedsX = 237.f;
constexpr float kKeysWidth = 195.f;
constexpr float kDeedsWidth = 395.f;
constexpr float kWholeWidth = 600.f;
/// How far down a row's first line and each further line of a column go, at the "normal" text size.
constexpr float kRowPitch = 46.f;
constexpr float kKeysPitch = 40.f;
constexpr float kDeedsPitch = 36.f;
constexpr float kMorePitch = 34.f;
/// The rim and the wooden edge of the picture's panel, repeated around a panel of its own.
const sf::Color kParchment(0xec, 0xdc, 0xae);
const sf::Color kWood(0x8a, 0x5a, 0x3a);
constexpr float kWoodEdge = 8.f;
constexpr float kRimEdge = 4.f;

Lettering ink(sf::Color colour, bool bold)
{
    Lettering look;
    look.fill = colour;
    look.outlineThickness = 0.f;
    look.bold = bold;
    look.centred = false;
    return look;
}

struct Row {
    std::string keys;
    std::string deed;
    /// A second, smaller line under the deed; may be empty.
    std::string more;
};

std::string joined(const std::vector<std::string>& names, const char* between)
{
    std::string all;
    for (const std::string& name : names)
        all += (all.empty() ? "" : between) + name;
    return all;
}

/// With the pad speaking: "D-pad", and "or the left stick" under it, where all four directions
/// have them; none where the pad walks otherwise.
std::optional<Row> walkingByPad()
{
    const InputManager& input = InputManager::getInstance();
    const auto all = [&input](int up, int left, int down, int right) {
        const auto has = [&input](const char* action, int code) {
            const std::vector<int> buttons = input.padButtonsOf(action);
            return std::find(buttons.begin(), buttons.end(), code) != buttons.end();
        };
        return has(ActionName::Up, up) && has(ActionName::Left, left) && has(ActionName::Down, down)
            && has(ActionName::Right, right);
    };
    const bool dpad = all(static_cast<int>(PadButton::DpadUp), static_cast<int>(PadButton::DpadLeft),
        static_cast<int>(PadButton::DpadDown), static_cast<int>(PadButton::DpadRight));
    const bool stick = all(InputNames::kStickUp, InputNames::kStickLeft, InputNames::kStickDown, InputNames::kStickRight);
    if (!input.isPadInUse() || !(dpad || stick))
        return std::nullopt;
    // TRANSLATORS: the How-to-play panel's walking row, once the pad speaks.
    return Row {dpad ? tr("D-pad") : tr("Left stick"), tr("walk"), dpad && stick ? tr("or the left stick") : ""};
}

/// The walking keys as W A S D, up, left, down and right in their order on
/// the keyboard; the second keys of each (the arrows) on the line under them.
Row walking()
{
    if (const std::optional<Row> byPad = walkingByPad())
        return *byPad;
    Row row;
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (const char* action : {ActionName::Up, ActionName::Left, ActionName::Down, ActionName::Right}) {
        const std::vector<std::string> names = boundKeyNames(action);
        if (!names.empty())
            first.push_back(names[0]);
        if (names.size() > 1)
            second.push_back(names[1]);
    }
    row.keys = joined(first, " ");
    row.deed = tr("walk");
    const bool arrows = second.size() == 4 && second[0] == keyName(sf::Keyboard::Up)
        && second[1] == keyName(sf::Keyboard::Left) && second[2] == keyName(sf::Keyboard::Down)
        && second[3] == keyName(sf::Keyboard::Right);
    if (arrows)
        row.more = tr("or the arrow keys");
    else if (!second.empty())
        row.more = fillIn(tr("or {1}"), {joined(second, " ")});
    return row;
}

Row keyRow(const char* action, std::string deed, std::string more = "")
{
    return {joined(boundKeyNames(action), " / "), std::move(deed), std::move(more)};
}

/// The axe answers the mouse and a key of its own; a pad player reads the pad's button alone.
std::vector<std::string> axeNames()
{
    std::vector<std::string> names = boundKeyNames(ActionName::Axe);
    if (!InputManager::getInstance().isPadInUse()) {
        const std::vector<std::string> mouse = boundButtonNames(ActionName::LeftClick);
        names.insert(names.begin(), mouse.begin(), mouse.end());
    }
    return names;
}

}

sf::FloatRect HowToPlay::area()
{
    if (ScreenText::textScale() <= 1.f)
        return kPictureArea;
    const float width = std::min(ScreenText::sized(kPictureArea.width), kWidest);
    const float height = std::min(ScreenText::sized(kPictureArea.height), kHighest);
    return {kOwnPanelCorner.x - width, kOwnPanelCorner.y - height, width, height};
}

void HowToPlay::drawPanel(sf::RenderTarget& target)
{
    if (ScreenText::textScale() <= 1.f)
        return;
    const sf::FloatRect inside = area();
    const float edge = kWoodEdge + kRimEdge;
    const sf::FloatRect outside(inside.left - edge, inside.top - edge, inside.width + 2.f * edge, inside.height + 2.f * edge);
    ScreenText::drawBox(target, outside, kWood, Palette::kRim, kRimEdge);
    ScreenText::drawBox(target, inside, kParchment);
}

std::vector<ScreenLine> HowToPlay::lines(const sf::Font* font)
{
    const Row rows[] = {
        walking(),
        keyRow(ActionName::Pet, tr("pet the plants")),
        keyRow(ActionName::Space, tr("water them"), tr("hold it at the pond to refill")),
        {joined(axeNames(), " / "), tr("swing the axe"), tr("at cows to send them home")},
        // TRANSLATORS: what the key does: pause the game.
        keyRow(ActionName::Pause, tr("pause")),
        keyRow(ActionName::Mute, tr("sound on / off")),
        // TRANSLATORS: what the key does: leave the game.
        keyRow(ActionName::Escape, tr("quit")),
    };
    const sf::FloatRect panel = area();
    const float wider = panel.width / kPictureArea.width;
    const float keysX = panel.left + kKeysX * wider;
    const float deedsX = panel.left + kDeedsX * wider;
    const auto down = [](float length) { return ScreenText::sized(length); };
    // The lines' tops are where the letters' capitals start; a line too long for its column goes on
    // under it rather than shrink.
    std::vector<ScreenLine> lines;
    const auto add = [&](const ScreenLine& line, float pitch) {
        const std::vector<ScreenLine> written = font ? ScreenText::wrapped(*font, line, pitch) : std::vector {line};
        lines.insert(lines.end(), written.begin(), written.end());
        return static_cast<float>(written.size() - 1) * down(pitch);
    };
    add({tr("How to play"), 52, {keysX, panel.top + down(35.f)}, kWholeWidth * wider, ink(kTitleInk, true)}, 56.f);
    float y = panel.top + down(106.f);
    for (const Row& row : rows) {
        if (row.keys.empty())
            continue;
        const float keysEnd = y + down(kRowPitch)
            + add({row.keys, 38, {keysX, y + down(7.f)}, kKeysWidth * wider, ink(kKeyInk, true)}, kKeysPitch);
        float deedsEnd = y + down(kRowPitch)
            + add({row.deed, 32, {deedsX, y + down(9.f)}, kDeedsWidth * wider, ink(kInk, true)}, kDeedsPitch);
        if (!row.more.empty()) {
            deedsEnd += down(kMorePitch + 6.f)
                + add({row.more, ScreenText::kSmallestSize, {deedsX, deedsEnd - down(3.f)}, kDeedsWidth * wider,
                          ink(kInk, false)},
                    kMorePitch);
        }
        y = std::max(keysEnd, deedsEnd);
    }
    add({tr("Keep them happy, or they go bang!"), 28, {keysX, y + down(14.f)}, kWholeWidth * wider,
            ink(kTitleInk, false)},
        kMorePitch);
    return lines;
}

}
