/*
 * Gives one action a key or pad code, takes that code from the other actions, and keeps the
 * outcome as names in the player's settings. bindKey and bindPad turn away codes that cannot be
 * kept, then share moveCode, handing it their way to read an action's codes, to name a code, and
 * the settings section to write.
 */
#include "states/Rebinding.hpp"

#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "app/PlayerSettings.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <vector>

namespace loam {
namespace {

using CodesOf = std::function<std::vector<int>(const std::string&)>;
using NameOf = std::function<std::string(int)>;

nlohmann::json namesOf(const std::vector<int>& codes, const NameOf& nameOf)
{
    // Made an array from the start, so that no codes give [] and not null.
    nlohmann::json names = nlohmann::json::array();
    for (const int code : codes)
        names.push_back(nameOf(code));
    return names;
}

/// One kind of code moved onto `action`; `section` is the settings' "keys" or "pad", whose change
/// the settings then give the input.
std::optional<std::string> moveCode(const std::string& action, int code, const CodesOf& codesOf,
    const NameOf& nameOf, nlohmann::json Settings::*section)
{
    std::optional<std::string> takenFrom;
    // Filled before the settings change, so that the lists of all actions touched go in together.
    // An action holding 4 and 7 that loses 7 keeps 4; one that held 7 alone is entered with an
    // empty list.
    std::vector<std::pair<std::string, std::vector<int>>> changed;
    for (const std::string& other : Bindings::actions()) {
        if (other == action)
            continue;
        std::vector<int> codes = codesOf(other);
        const auto found = std::find(codes.begin(), codes.end(), code);
        if (found == codes.end())
            continue;
        codes.erase(found);
        changed.emplace_back(other, codes);
        takenFrom = other;
    }
    changed.emplace_back(action, std::vector<int> {code});
    PlayerSettings::getInstance().change([&](Settings& settings) {
        nlohmann::json& names = settings.*section;
        // A string index into JSON that is neither object nor null throws.
        if (!names.is_object())
            names = nlohmann::json::object();
        for (const auto& [name, codes] : changed)
            names[name] = namesOf(codes, nameOf);
    });
    return takenFrom;
}

}

bool Rebinding::canBindKey(int code)
{
    return code != sf::Keyboard::Escape && code != sf::Keyboard::F11 && !InputNames::keyName(code).empty();
}

std::optional<std::string> Rebinding::bindKey(const std::string& action, int code)
{
    // Nothing returned can also mean a successful binding that no other action lost by; canBindKey
    // tells the two apart.
    if (!canBindKey(code))
        return std::nullopt;
    InputManager& input = InputManager::getInstance();
    return moveCode(
        action, code, [&](const std::string& name) { return input.keysOf(name); }, InputNames::keyName,
        &Settings::keys);
}

std::optional<std::string> Rebinding::bindPad(const std::string& action, int code)
{
    if (InputNames::padName(code).empty())
        return std::nullopt;
    InputManager& input = InputManager::getInstance();
    return moveCode(
        action, code, [&](const std::string& name) { return input.padButtonsOf(name); }, InputNames::padName,
        &Settings::pad);
}

void Rebinding::resetToDefaults()
{
    PlayerSettings::getInstance().change([](Settings& settings) {
        settings.keys = nlohmann::json::object();
        settings.pad = nlohmann::json::object();
    });
}

}
