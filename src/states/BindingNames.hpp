#pragma once

#include <string>
#include <vector>

namespace loam {

/// The names, as the player reads them, of the keys bound to `action`, in
/// the keyboard's order (letters before arrows); empty when none is.
std::vector<std::string> boundKeyNames(const std::string& action);
/// The same for an action of the mouse's buttons ("Left click").
std::vector<std::string> boundButtonNames(const std::string& action);
/// The names of the keys bound to `action` with "/" between; "-" when none is.
std::string boundKeys(const std::string& action);
/// The names of the keys bound to `action` with " / " between, whichever device speaks; for the
/// axe, the mouse's button before them, as the How-to-play panel names it. "-" when none is.
std::string keysOnly(const std::string& action);

/// A pad button's name as the player reads it: the letter printed on it, or words in the player's
/// language; "" for a code with none.
std::string padButtonName(int code);

/// A key's name: its letter or digit, or a word in the player's language.
std::string keyName(int code);

}
