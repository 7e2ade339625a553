/*
 * Feeds argument lists to the command line parser and compares the resulting options with a table,
 * then checks that the usage text mentions the options and controls.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace loam {
namespace {

// One argument list and the options expected from it. Only action and error are compared in every
// case; the fields from windowed to volume count just for cases that play.
struct Case {
    std::vector<std::string> arguments;
    Options::Action action;
    bool windowed;
    std::string dataDir;
    std::string level;
    bool muted;
    int volume;
    std::string error;
};

TEST(CommandLineTest, ReadsEveryOptionAndTurnsAwayBadOnes)
{
    using A = Options::Action;
    // Fields that no argument sets show the defaults: not windowed, empty paths, not muted, volume
    // 100. Of --window and --fullscreen the later one wins, both 0 and 100 are valid volumes, and
    // an empty value counts as a missing one. In the --version row the unknown option after it
    // raises no error, so what follows --version is not judged.
    const std::vector<Case> cases = {
        {{}, A::Play, false, "", "", false, 100, ""},
        {{"--window"}, A::Play, true, "", "", false, 100, ""},
        {{"--window", "--fullscreen"}, A::Play, false, "", "", false, 100, ""},
        {{"--fullscreen", "--window"}, A::Play, true, "", "", false, 100, ""},
        {{"--datadir", "/opt/p", "--level", "my.tmj"}, A::Play, false, "/opt/p", "my.tmj", false, 100, ""},
        {{"--mute", "--volume", "0"}, A::Play, false, "", "", true, 0, ""},
        {{"--volume", "100"}, A::Play, false, "", "", false, 100, ""},
        {{"--volume", "37"}, A::Play, false, "", "", false, 37, ""},
        {{"--help"}, A::Help, false, "", "", false, 100, ""},
        {{"-h"}, A::Help, false, "", "", false, 100, ""},
        {{"--window", "--version", "--nonsense"}, A::Version, true, "", "", false, 100, ""},
        {{"--nonsense"}, A::Invalid, false, "", "", false, 100, "unknown option '--nonsense'"},
        {{"game.tmj"}, A::Invalid, false, "", "", false, 100, "unknown option 'game.tmj'"},
        {{"--level"}, A::Invalid, false, "", "", false, 100, "--level needs a value"},
        {{"--datadir", ""}, A::Invalid, false, "", "", false, 100, "--datadir needs a value"},
        {{"--volume"}, A::Invalid, false, "", "", false, 100, "--volume needs a value"},
        {{"--volume", "101"}, A::Invalid, false, "", "", false, 100,
            "--volume takes a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, A::Invalid, false, "", "", false, 100,
            "--volume takes a whole number from 0 to 100, not '-1'"},
        {{"--volume", "50%"}, A::Invalid, false, "", "", false, 100,
            "--volume takes a whole number from 0 to 100, not '50%'"},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& argument : c.arguments)
            label += argument + ' ';
        // Names the arguments in any failure of this pass; the label is empty for the case without
        // arguments.
        SCOPED_TRACE(label);
        const Options options = parseCommandLine(c.arguments);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.error, c.error);
        // Help, version and invalid results end here, so the true for windowed in the --version
        // row is not checked.
        if (c.action != A::Play)
            continue;
        EXPECT_EQ(options.windowed, c.windowed);
        EXPECT_EQ(options.dataDir, c.dataDir);
        EXPECT_EQ(options.level, c.level);
        EXPECT_EQ(options.muted, c.muted);
        EXPECT_EQ(options.volume, c.volume);
    }
}

TEST(CommandLineTest, UsageNamesEveryOptionAndTheControls)
{
    const std::string usage = usageText();
    // Options that take a value are searched for together with its placeholder, so "--volume"
    // without the N would fail.
    for (const char* word : {"--help", "--version", "--window", "--fullscreen", "--datadir DIR", "--level FILE",
             "--mute", "--volume N", "arrows", "F11", "Esc"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}
}
