#include "platform/Gamepads.hpp"
#include "platform/HomeFolder.hpp"
#include "support/TestSupport.hpp"
#include "support/VirtualPad.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace loam {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* config;
    const char* home;
    const char* expected;
};

TEST(ConfigFolderTest, FollowsXdgConfigHomeWhenAbsoluteAndTheHomeOtherwise)
{
    const std::vector<FolderCase> cases {
        {"/srv/config", "/home/ann", "/srv/config/peaflare"},
        {nullptr, "/home/ann", "/home/ann/.config/peaflare"},
        {"", "/home/ann", "/home/ann/.config/peaflare"},
        {"relative/config", "/home/ann", "/home/ann/.config/peaflare"},
    };
    for (const FolderCase& c : cases) {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", c.config);
        test::ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(HomeFolder::configFolder(), fs::path(c.expected)) << (c.config ? c.config : "unset");
        EXPECT_EQ(Gamepads::mappingFile(), fs::path(c.expected) / "gamecontrollerdb.txt");
    }
}

TEST(GamepadsTest, TheConfigFoldersMappingsAreAddedToSdls)
{
    // SDL maps no virtual joystick by a file, so the mapping is looked up by its GUID.
    const char* const guid = "03000000a1b20000c3d4000000000000";
    const test::GameDir folder;
    const fs::path file = folder.root() / "gamecontrollerdb.txt";
    std::ofstream(file) << "# a comment line\n"
                        << guid << ",Test stick,a:b0,b:b1,x:b2,leftx:a0,lefty:a1,platform:Linux,\n";

    test::CaptureStream errors(std::cerr);
    Gamepads pads;
    ASSERT_TRUE(pads.open(file));
    char* const mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Test stick"), std::string::npos) << mapping;
    SDL_free(mapping);
    EXPECT_EQ(errors.text(), "");
}

TEST(GamepadsTest, AMappingFileOfNoMappingsOrAFolderInItsPlaceLeavesThePadsWorking)
{
    const test::GameDir folder;
    const fs::path file = folder.root() / "gamecontrollerdb.txt";
    std::ofstream(file) << "this is not a mapping\n";
    for (const fs::path& extra : {file, folder.root()}) {
        Gamepads pads;
        ASSERT_TRUE(pads.open(extra)) << extra;
        test::VirtualPad pad;
        for (int tries = 0; tries < 100 && pads.count() == 0; ++tries)
            pads.poll();
        EXPECT_EQ(pads.count(), 1u) << extra;
    }
}

}
}
