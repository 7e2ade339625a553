/*
 * Checks where the game's data folder lands for several pairs of XDG_DATA_HOME and HOME. Each
 * round sets the environment first and then asks dataFolder(), which must take the first absolute
 * path among XDG_DATA_HOME, HOME and the user's password entry.
 */
#include "platform/HomeFolder.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

TEST(HomeFolderTest, TheDataFolderFollowsXdgDataHomeWhenAbsoluteAndTheHomeOtherwise)
{
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr) << "the tests need a password entry for their user";
    // Copied out at once, because getpwuid hands back storage that a later call may overwrite.
    const fs::path fromPasswd = fs::path(user->pw_dir) / ".local/share/peaflare";
    struct Case {
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    // An empty or relative value counts as unset: "relative/data" falls through to HOME, and with
    // "relative/home" as well to the password entry.
    const std::vector<Case> cases {
        {"/srv/data", "/home/ann", "/srv/data/peaflare"},
        {"/srv/data", nullptr, "/srv/data/peaflare"},
        {nullptr, "/home/ann", "/home/ann/.local/share/peaflare"},
        {"", "/home/ann", "/home/ann/.local/share/peaflare"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/peaflare"},
        {"relative/data", "relative/home", fromPasswd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME ") + (c.dataHome ? c.dataHome : "unset") + ", HOME "
            + (c.home ? c.home : "unset"));
        // The settings' variable must not steer the data.
        const test::ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/config");
        const test::ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        const test::ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(HomeFolder::dataFolder(), c.expected);
    }
}

}
}
