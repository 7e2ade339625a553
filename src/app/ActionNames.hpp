#pragma once

namespace loam {

/// The names of the input actions, as the InputManager binds and answers
/// them. The settings file keys the player's bindings by these names
/// ("keys", "pad"), so they never change.
namespace ActionName {
/// The actions a player may rebind (Bindings).
constexpr const char* Up = "up";
constexpr const char* Down = "down";
constexpr const char* Left = "left";
constexpr const char* Right = "right";
constexpr const char* Pet = "pet";
/// Waters and, held at the pond, refills the can.
constexpr const char* Space = "space";
constexpr const char* Axe = "axe";
constexpr const char* Pause = "pause";
constexpr const char* Mute = "mute";

/// The mouse's action: the axe in play, a press of the menus' buttons.
constexpr const char* LeftClick = "leftclick";

/// The menus' own keys, which the player cannot rebind.
constexpr const char* MenuUp = "menuup";
constexpr const char* MenuDown = "menudown";
constexpr const char* MenuLeft = "menuleft";
constexpr const char* MenuRight = "menuright";
constexpr const char* Accept = "accept";
/// One screen back: the choice of garden to the start screen, the options to
/// the screen under them, the pause menu to play.
constexpr const char* Back = "back";

/// Escape, which the frame loop answers on its event; bound so that the
/// screens can name its key.
constexpr const char* Escape = "Esc";
/// Reloads a designer's level in play.
constexpr const char* Reload = "reload";
/// Bound at start-up and asked by nothing, as are the keys bound under the
/// screens' names (StateName).
constexpr const char* Res = "res";
constexpr const char* DebugDraw = "debugdraw";
}

}
