#include "states/HowToPlay.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"

#include "platform/Translation.hpp"
#include "states/BindingNames.hpp"
#include "states/Palette.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <string>

namespace loam {
namespace {

const sf::Color kTitleInk = Palette::kParchmentTitle;
const sf::Color kKeyInk(0x3f, 0x58, 0x96);
const sf::Color kInk = Palette::kParchmentInk;
/// Where the keys' column and the deeds' column start, and how wide each is.
constexpr float kKeysX = 1240.f;
constexpr float kDeedsX = 1445.f;
constexpr float kKeysWidth = 195.f;
constexpr float kDeedsWidth = 395.f;
constexpr float kWholeWidth = 600.f;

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

/// The walking keys as W A S D, up, left, down and right in their order on
/// the keyboard; the second keys of each (the arrows) on the line under them.
Row walking()
{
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
    return {1208.f, 360.f, 648.f, 656.f};
}

std::vector<ScreenLine> HowToPlay::lines()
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
    // The lines' tops are where the letters' capitals start.
    std::vector<ScreenLine> lines;
    lines.push_back({tr("How to play"), 52, {kKeysX, 395.f}, kWholeWidth, ink(kTitleInk, true)});
    float y = 470.f;
    for (const Row& row : rows) {
        if (row.keys.empty())
            continue;
        lines.push_back({row.keys, 38, {kKeysX, y + 7.f}, kKeysWidth, ink(kKeyInk, true)});
        lines.push_back({row.deed, 32, {kDeedsX, y + 9.f}, kDeedsWidth, ink(kInk, true)});
        y += 52.f;
        if (!row.more.empty()) {
            lines.push_back({row.more, 26, {kDeedsX, y - 3.f}, kDeedsWidth, ink(kInk, false)});
            y += 42.f;
        }
    }
    lines.push_back({tr("Keep them happy, or they go bang!"), 28, {kKeysX, y + 19.f}, kWholeWidth, ink(kTitleInk, false)});
    return lines;
}

}
