/*
 * Runs the built level checker once per row of a table of argument lists, comparing its exit
 * status and looking for the expected text in what it prints.
 */
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace loam {
namespace {

const std::string kChecker = std::string(PEAFLARE_BIN_DIR) + "/peaflare-levelcheck";

TEST(LevelCheckMainTest, TakesHelpAndVersionAsOptionsAndOnlyOneMap)
{
    struct Case {
        const char* arguments;
        int status;
        const char* output;
    };
    const Case cases[] = {
        {"--help", 0, "usage: peaflare-levelcheck FILE\n"},
        {"-h", 0, "usage: peaflare-levelcheck FILE\n"},
        {"--version", 0, "peaflare-levelcheck "},
        {"", 2, "usage: peaflare-levelcheck FILE\n"},
        {"a.tmj b.tmj", 2, "usage: peaflare-levelcheck FILE\n"},
        {"--helpme", 2, "peaflare-levelcheck: unknown option '--helpme'\nusage: peaflare-levelcheck FILE\n"},
        {"-- --help", 2, "/--help' does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::ProgramResult result = test::runProgram(kChecker + " " + c.arguments + " 2>&1");
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
    }
    // The table finds only the name in front of the version; here the whole output must match, up
    // to the single newline.
    const test::ProgramResult version = test::runProgram(kChecker + " --version");
    EXPECT_EQ(version.output, std::string("peaflare-levelcheck ") + PEAFLARE_VERSION + "\n");
}

}
}
