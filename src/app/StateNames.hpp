#pragma once

namespace loam {

/// The names the screens are registered and entered by (GameStateManager).
namespace StateName {
constexpr const char* Menu = "MenuState";
constexpr const char* Play = "PlayState";
constexpr const char* End = "EndState";
/// The choice of garden, between the start screen and play.
constexpr const char* LevelSelect = "LevelSelectState";
}

}
