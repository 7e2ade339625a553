#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

namespace loam {

class InputManager;

/// The keys and pad buttons of the actions a player may change (ActionName's
/// first nine, Up to Mute), by action name: key codes as sf::Keyboard::Key
/// values, pad codes as InputNames gives them.
struct Bindings {
    std::map<std::string, std::vector<int>> keys;
    std::map<std::string, std::vector<int>> pad;

    /// The actions a player may change, in the order the game lists them.
    static const std::vector<std::string>& actions();
    /// What every game starts with.
    static Bindings defaults();

    /// The defaults with the settings file's choices laid over them: `keys`
    /// and `pad` are objects from action name to a list of names (InputNames).
    /// An action the file leaves out keeps its defaults, an empty list leaves
    /// it on no key of that kind, a name listed twice counts once. An unknown
    /// action, an unknown name and a list that is not one are each told in
    /// one line on standard error and skipped; an action none of whose names
    /// is known keeps its defaults. A null object counts as left out.
    /// Read again after a change, the same file's problems are not told twice.
    enum class Telling { Aloud, Quietly };
    static Bindings read(const nlohmann::json& keys, const nlohmann::json& pad, Telling telling = Telling::Aloud);

    /// Gives every action here its codes, replacing those it had.
    void applyTo(InputManager& input) const;
};

}
