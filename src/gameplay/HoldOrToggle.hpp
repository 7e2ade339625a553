#pragma once

namespace loam {

/// An action the player sets to last while its key is held, or from one press
/// to the next (petting, refilling the can). Toggled on, it also ends where
/// the game says it has nothing left to act on.
class HoldOrToggle {
public:
    /// Whether the action goes on in this update: `holds` is the player's
    /// choice, `held` whether its key is down, `pressed` whether it went down
    /// in this update, which starts or stops a toggled action.
    bool update(bool holds, bool held, bool pressed)
    {
        if (pressed)
            on = !on;
        return holds ? held : on;
    }
    /// Ends a toggled action, as walking away from what it acts on does.
    void stop() { on = false; }

private:
    bool on = false;
};

}
