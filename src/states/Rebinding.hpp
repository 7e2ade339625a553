#pragma once

#include <optional>
#include <string>

namespace loam {

/// The player's own choice of key or pad button for an action of
/// Bindings::actions(): it takes effect in the input manager at once and is
/// written to the settings file. The new code replaces every code of its kind
/// the action had; another action that had it loses it.
class Rebinding {
public:
    /// Gives `action` the key `code`. Returns the action the key was taken
    /// from, if another had it; none too when the key has no name the
    /// settings file could keep, which leaves everything as it was.
    static std::optional<std::string> bindKey(const std::string& action, int code);
    /// The same for a pad code (PadButton values and InputNames' stick directions).
    static std::optional<std::string> bindPad(const std::string& action, int code);
    /// Every action back on Bindings::defaults(), and the file's choices dropped.
    static void resetToDefaults();
    /// Whether the key can be given to an action: it has a name, and it is
    /// neither Escape nor F11, which every screen keeps for itself.
    static bool canBindKey(int code);
};

}
