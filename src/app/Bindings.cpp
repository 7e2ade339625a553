#include "app/Bindings.hpp"

#include "app/ActionNames.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "platform/PadEvent.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>

namespace loam {
namespace {

using Names = std::function<std::optional<int>(const std::string&)>;

/// Reports for one read, at most kMostLines of them: a file of a thousand
/// wrong names should not bury the rest of standard error.
class Reporter {
public:
    static constexpr int kMostLines = 10;

    explicit Reporter(bool aloud)
        : aloud(aloud)
    {
    }

    void tell(const std::string& section, const std::string& problem)
    {
        ++told;
        if (!aloud)
            return;
        if (told <= kMostLines)
            reportFailure("settings.json", "\"" + section + "\": " + problem);
        else if (told == kMostLines + 1)
            reportFailure("settings.json", "more problems with the keys, not listed");
    }

private:
    bool aloud;
    int told = 0;
};

std::optional<int> rebindableKey(const std::string& name)
{
    const auto code = InputNames::keyCode(name);
    // Escape quits and F11 switches the window on every screen, whatever is bound.
    if (code && (*code == sf::Keyboard::Escape || *code == sf::Keyboard::F11))
        return std::nullopt;
    return code;
}

std::string quoted(const std::string& text) { return "\"" + PrintedName::of(text) + "\""; }

void readSection(const nlohmann::json& section, const std::string& title, const Names& codeOf,
    std::map<std::string, std::vector<int>>& into, Reporter& reporter)
{
    if (section.is_null())
        return;
    if (!section.is_object()) {
        reporter.tell(title, "not an object of action names, so the defaults hold");
        return;
    }
    const std::vector<std::string>& known = Bindings::actions();
    for (const auto& [action, names] : section.items()) {
        if (std::find(known.begin(), known.end(), action) == known.end()) {
            reporter.tell(title, "unknown action " + quoted(action) + ", skipped");
            continue;
        }
        if (!names.is_array()) {
            reporter.tell(title, quoted(action) + " is not a list of names, so its defaults hold");
            continue;
        }
        std::vector<int> codes;
        for (const auto& name : names) {
            const std::optional<int> code = name.is_string() ? codeOf(name.get<std::string>()) : std::nullopt;
            if (!code) {
                reporter.tell(title, "unknown name " + quoted(name.is_string() ? name.get<std::string>() : name.dump())
                        + " for " + quoted(action) + ", skipped");
                continue;
            }
            if (std::find(codes.begin(), codes.end(), *code) == codes.end())
                codes.push_back(*code);
        }
        // A list whose every name was wrong is a mistake, not a wish for no key.
        if (codes.empty() && !names.empty())
            continue;
        into[action] = codes;
    }
}

}

const std::vector<std::string>& Bindings::actions()
{
    using namespace ActionName;
    static const std::vector<std::string> names {Up, Down, Left, Right, Pet, Space, Axe, Pause, Mute};
    return names;
}

Bindings Bindings::defaults()
{
    using Key = sf::Keyboard;
    const auto button = [](PadButton pressed) { return static_cast<int>(pressed); };
    Bindings made;
    // Letter keys follow the keyboard's layout; the arrows sit in one place on every layout.
    made.keys = {
        {ActionName::Up, {Key::W, Key::Up}},
        {ActionName::Down, {Key::S, Key::Down}},
        {ActionName::Left, {Key::A, Key::Left}},
        {ActionName::Right, {Key::D, Key::Right}},
        {ActionName::Pet, {Key::E}},
        {ActionName::Space, {Key::Space}},
        {ActionName::Axe, {Key::F}},
        {ActionName::Pause, {Key::P}},
        {ActionName::Mute, {Key::M}},
    };
    made.pad = {
        {ActionName::Up, {button(PadButton::DpadUp), InputNames::kStickUp}},
        {ActionName::Down, {button(PadButton::DpadDown), InputNames::kStickDown}},
        {ActionName::Left, {button(PadButton::DpadLeft), InputNames::kStickLeft}},
        {ActionName::Right, {button(PadButton::DpadRight), InputNames::kStickRight}},
        {ActionName::Pet, {button(PadButton::West)}},
        {ActionName::Space, {button(PadButton::South)}},
        {ActionName::Axe, {button(PadButton::East)}},
        {ActionName::Pause, {button(PadButton::Start)}},
        {ActionName::Mute, {button(PadButton::Back)}},
    };
    return made;
}

Bindings Bindings::read(const nlohmann::json& keys, const nlohmann::json& pad, Telling telling)
{
    Bindings made = defaults();
    Reporter reporter(telling == Telling::Aloud);
    readSection(keys, "keys", rebindableKey, made.keys, reporter);
    readSection(pad, "pad", InputNames::padCode, made.pad, reporter);
    return made;
}

void Bindings::applyTo(InputManager& input) const
{
    for (const auto& [action, codes] : keys)
        input.setKeys(action, codes);
    for (const auto& [action, codes] : pad)
        input.setPadButtons(action, codes);
}

}
