/*
 * Checks parseCommandLine() against a table of argument lists and usageText() by searching it for
 * words. Each row gives the arguments and the Options they should become; a failing row is named
 * by its arguments in the trace.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace loam {
namespace {

// The rows below fill these fields by position, so a field moved or added here means changing
// every row.
struct Case {
    std::vector<std::string> arguments;
    Options::Action action;
    // Empty when neither window option is given; when both are, the later one decides.
    std::optional<bool> fullScreen;
    std::string dataDir;
    std::string level;
    bool muted;
    // Empty means not given, which must stay distinct from a given 0.
    std::optional<int> volume;
    std::string configDir;
    std::string error;
};

TEST(CommandLineTest, ReadsEveryOptionAndTurnsAwayBadOnes)
{
    using A = Options::Action;
    const auto none = std::nullopt;
    // Help and version end the reading: "--nonsense" after "--version" is not reported. An empty
    // value counts as a missing one. What follows "--volume" is taken as its value even if it
    // starts with a dash, so "-1" is told as a bad number and not as an unknown option, and "50%"
    // fails because the whole text must be a number.
    const std::vector<Case> cases = {
        {{}, A::Play, none, "", "", false, none, "", ""},
        {{"--window"}, A::Play, false, "", "", false, none, "", ""},
        {{"--window", "--fullscreen"}, A::Play, true, "", "", false, none, "", ""},
        {{"--fullscreen", "--window"}, A::Play, false, "", "", false, none, "", ""},
        {{"--datadir", "/opt/p", "--level", "my.tmj"}, A::Play, none, "/opt/p", "my.tmj", false, none, "", ""},
        {{"--mute", "--volume", "0"}, A::Play, none, "", "", true, 0, "", ""},
        {{"--volume", "100"}, A::Play, none, "", "", false, 100, "", ""},
        {{"--volume", "37"}, A::Play, none, "", "", false, 37, "", ""},
        {{"--config-dir", "portable/settings"}, A::Play, none, "", "", false, none, "portable/settings", ""},
        {{"--help"}, A::Help, none, "", "", false, none, "", ""},
        {{"-h"}, A::Help, none, "", "", false, none, "", ""},
        {{"--window", "--version", "--nonsense"}, A::Version, false, "", "", false, none, "", ""},
        {{"--nonsense"}, A::Invalid, none, "", "", false, none, "", "unknown option '--nonsense'"},
        {{"game.tmj"}, A::Invalid, none, "", "", false, none, "", "unknown option 'game.tmj'"},
        {{"--level"}, A::Invalid, none, "", "", false, none, "", "--level needs a value"},
        {{"--datadir", ""}, A::Invalid, none, "", "", false, none, "", "--datadir needs a value"},
        {{"--config-dir"}, A::Invalid, none, "", "", false, none, "", "--config-dir needs a value"},
        {{"--config-dir", ""}, A::Invalid, none, "", "", false, none, "", "--config-dir needs a value"},
        {{"--volume"}, A::Invalid, none, "", "", false, none, "", "--volume needs a value"},
        {{"--volume", "101"}, A::Invalid, none, "", "", false, none, "",
            "--volume takes a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, A::Invalid, none, "", "", false, none, "",
            "--volume takes a whole number from 0 to 100, not '-1'"},
        {{"--volume", "50%"}, A::Invalid, none, "", "", false, none, "",
            "--volume takes a whole number from 0 to 100, not '50%'"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& argument : c.arguments)
            label += argument + ' ';
        SCOPED_TRACE(label);
        const Options options = parseCommandLine(c.arguments);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.error, c.error);
        // For help, version and errors only the action and the error text matter; the other
        // columns of those rows are not compared.
        if (c.action != A::Play)
            continue;
        EXPECT_EQ(options.fullScreen, c.fullScreen);
        EXPECT_EQ(options.dataDir, c.dataDir);
        EXPECT_EQ(options.level, c.level);
        EXPECT_EQ(options.muted, c.muted);
        EXPECT_EQ(options.volume, c.volume);
        EXPECT_EQ(options.configDir, c.configDir);
    }
}

TEST(CommandLineTest, UsageNamesEveryOptionAndTheControls)
{
    const std::string usage = usageText();
    // An option that takes a value is looked for together with its placeholder, so the usage must
    // show that a value is needed.
    for (const char* word : {"--help", "--version", "--window", "--fullscreen", "--datadir DIR", "--level FILE",
             "--mute", "--volume N", "--config-dir DIR", "arrows", "F11", "Esc"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}
}
