/*
 * Checks how the names in a settings file's JSON become key and pad bindings, and what is told on
 * standard error about entries that cannot be used. A table runs through Bindings::read(), one
 * action compared for each row; a second test bounds how much is told about a file full of
 * mistakes. The last carries bindings through applyTo() into the shared InputManager, and so
 * resets the game before and after.
 */
#include "app/Bindings.hpp"
#include "app/InputManager.hpp"
#include "app/InputNames.hpp"
#include "game/Game.hpp"
#include "support/TestSupport.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace loam {
namespace {

using Key = sf::Keyboard;
using nlohmann::json;

// Bindings keep pad buttons and stick directions in one list of int, so a button has to be cast to
// be compared.
int pad(PadButton button) { return static_cast<int>(button); }

// `keys` and `pad` are the two arguments of Bindings::read(); a null json() stands for a section
// the file does not have. Only `action` is compared in the result.
struct FileCase {
    const char* what;
    json keys;
    json pad;
    const char* action;
    // Compared in order: the names F, G, F must give F, G, each at its first place.
    std::vector<int> keysExpected;
    std::vector<int> padExpected;
    /// What standard error must hold; "" for nothing at all.
    const char* told;
};

TEST(BindingsTest, SettingsFilesBecomeBindings)
{
    // A list replaces the defaults of its own action and device only: "right" on L loses its
    // default keys but keeps its pad buttons. Bad names are dropped from a list, and if none is
    // left the defaults stay. A list that was empty from the start is taken at its word and binds
    // nothing.
    const std::vector<FileCase> cases {
        {"no file", json(), json(), "up", {Key::W, Key::Up}, {pad(PadButton::DpadUp), InputNames::kStickUp}, ""},
        {"an action left out keeps its defaults", json {{"right", {"L"}}}, json::object(), "left", {Key::A, Key::Left},
            {pad(PadButton::DpadLeft), InputNames::kStickLeft}, ""},
        {"a rebound action has only its new keys", json {{"right", {"L"}}}, json::object(), "right", {Key::L},
            {pad(PadButton::DpadRight), InputNames::kStickRight}, ""},
        {"several keys and pad buttons", json {{"pet", {"LShift", "Numpad8"}}}, json {{"pet", {"y", "leftshoulder"}}},
            "pet", {Key::LShift, Key::Numpad8}, {pad(PadButton::North), pad(PadButton::LeftShoulder)}, ""},
        {"a stick direction by name", json::object(), json {{"up", {"-lefty"}}}, "up", {Key::W, Key::Up},
            {InputNames::kStickUp}, ""},
        {"a name listed twice counts once", json {{"axe", {"F", "G", "F"}}}, json {{"axe", {"b", "b"}}}, "axe",
            {Key::F, Key::G}, {pad(PadButton::East)}, ""},
        {"an empty list leaves the action on no key", json {{"mute", json::array()}}, json {{"mute", json::array()}},
            "mute", {}, {}, ""},
        {"an unknown key name is skipped", json {{"up", {"W", "Blorp"}}}, json(), "up", {Key::W},
            {pad(PadButton::DpadUp), InputNames::kStickUp}, "unknown name \"Blorp\" for \"up\", skipped"},
        {"an unknown pad name is skipped", json(), json {{"space", {"a", "zz"}}}, "space", {Key::Space},
            {pad(PadButton::South)}, "\"pad\": unknown name \"zz\" for \"space\""},
        {"only unknown names keep the defaults", json {{"space", {"Spacebar"}}}, json(), "space", {Key::Space},
            {pad(PadButton::South)}, "unknown name \"Spacebar\""},
        {"a name that is no string", json {{"space", {7}}}, json(), "space", {Key::Space}, {pad(PadButton::South)},
            "unknown name \"7\""},
        {"Escape is the game's own", json {{"pause", {"Escape", "Pause"}}}, json(), "pause", {Key::Pause},
            {pad(PadButton::Start)}, "unknown name \"Escape\" for \"pause\""},
        {"F11 is the window's own", json {{"mute", {"F11", "N"}}}, json(), "mute", {Key::N}, {pad(PadButton::Back)},
            "unknown name \"F11\" for \"mute\""},
        {"an unknown action is skipped, the others kept", json {{"jump", {"J"}}, {"pet", {"Q"}}}, json(), "pet",
            {Key::Q}, {pad(PadButton::West)}, "\"keys\": unknown action \"jump\", skipped"},
        {"a list that is not one", json {{"up", "L"}}, json(), "up", {Key::W, Key::Up},
            {pad(PadButton::DpadUp), InputNames::kStickUp}, "\"up\" is not a list of names"},
        {"keys that are not an object", json::array({"W"}), json(), "down", {Key::S, Key::Down},
            {pad(PadButton::DpadDown), InputNames::kStickDown}, "\"keys\": not an object of action names"},
        {"SFML's older spelling", json {{"space", {"Return"}}}, json(), "space", {Key::Enter}, {pad(PadButton::South)},
            ""},
    };
    for (const FileCase& c : cases) {
        std::string told;
        Bindings made;
        {
            // The capture ends with this block, once its text is copied out.
            test::CaptureStream errors(std::cerr);
            made = Bindings::read(c.keys, c.pad);
            told = errors.text();
        }
        // at() throws for a missing entry, so an action bound to nothing must still be there with
        // an empty list.
        EXPECT_EQ(made.keys.at(c.action), c.keysExpected) << c.what;
        EXPECT_EQ(made.pad.at(c.action), c.padExpected) << c.what;
        // Needs a branch of its own, because find("") succeeds in any text and would let unwanted
        // messages through.
        if (std::string(c.told).empty())
            EXPECT_EQ(told, "") << c.what;
        else
            EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
        // One line for the one problem, never more.
        EXPECT_LE(std::count(told.begin(), told.end(), '\n'), 1) << c.what;
    }
}

TEST(BindingsTest, AThousandWrongNamesAreToldInAFewLines)
{
    json keys = json::object();
    // "action0" to "action999" are all unknown, so each one is a mistake that could be told.
    for (int index = 0; index < 1000; ++index)
        keys["action" + std::to_string(index)] = {"W"};
    test::CaptureStream errors(std::cerr);
    Bindings::read(keys, json());
    const std::string told = errors.text();
    const auto lines = std::count(told.begin(), told.end(), '\n');
    EXPECT_GE(lines, 2);
    // A thousand mistakes, at most eleven lines: the telling has to stop early, though not after
    // the first line.
    EXPECT_LE(lines, 11);
}

TEST(BindingsTest, AppliedBindingsAnswerForTheirKeysOnly)
{
    test::resetGame();
    // Puts the game's own bindings in place first, so that the new ones have something to replace.
    Game::bindActions();
    InputManager& input = InputManager::getInstance();
    Bindings::read(json {{"right", {"L"}}}, json()).applyTo(input);
    input.setKeyDown(Key::D, true);
    EXPECT_FALSE(input.isKeyDown("right", 1));
    // Released before L goes down, so the answer below can come from L alone.
    input.setKeyDown(Key::D, false);
    input.setKeyDown(Key::L, true);
    EXPECT_TRUE(input.isKeyDown("right", 1));
    EXPECT_EQ(input.label("right"), "L");
    input.setKeyDown(Key::L, false);
    // Keeps the rebound "right" from reaching later tests through the shared manager.
    test::resetGame();
}

}
}
