/*
 * Checks how the game finds its data folder and how file names are resolved against it.
 * GameFolder::find takes the program's path and an optional folder given by the player, and
 * returns a bin folder beside Engine; names such as "../Engine/Assets/Play.png" then lead from
 * that bin to the assets. The folder passed to GameFolder::set is shared state, which the fixture
 * clears after every test.
 */
#include "platform/GameFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart; the removal below
        // clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("peaflare-folder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // Without this the folder set by one test would still apply in the next.
        GameFolder::set({});
        fs::remove_all(root);
    }
    // Creates the Engine/Assets folders by which find recognises a data folder; they may stay
    // empty.
    void makeAssets(const fs::path& dataFolder) { fs::create_directories(dataFolder / "Engine" / "Assets"); }

    fs::path root;
};

TEST_F(GameFolderTest, NamesAreTakenFromTheGameFolderOnceSet)
{
    // With no folder set, the name comes back as it was given.
    EXPECT_EQ(GameFolder::resolve("../Engine/Assets/Play.png"), "../Engine/Assets/Play.png");
    GameFolder::set("/usr/share/peaflare/bin");
    EXPECT_EQ(GameFolder::resolve("../Engine/Assets/Play.png"), "/usr/share/peaflare/Engine/Assets/Play.png");
    EXPECT_EQ(GameFolder::resolve("../Engine/Assets/Tiled/../Tiles/grass.png"),
        "/usr/share/peaflare/Engine/Assets/Tiles/grass.png");
    EXPECT_EQ(GameFolder::resolve("/home/me/level.tmj"), "/home/me/level.tmj");
    EXPECT_EQ(GameFolder::resolve(""), "");
}

TEST_F(GameFolderTest, EveryNameIsJoinedAndNormalisedTheSameWay)
{
    const struct {
        const char* folder;
        const char* name;
        const char* resolved;
    } cases[] = {
        // The installed game folder does not exist: its ".." is taken as text.
        {"/usr/share/peaflare/bin", "../Engine/Assets/Tiled/objecttypes.json",
            "/usr/share/peaflare/Engine/Assets/Tiled/objecttypes.json"},
        {"/home/me/levels", "terrain.png", "/home/me/levels/terrain.png"},
        {"/home/me/levels/", "./kinds/../cow.tj", "/home/me/levels/cow.tj"},
        {"../Engine/Assets/Tiled", "terrain.png", "../Engine/Assets/Tiled/terrain.png"},
        {"../Engine/Assets/Tiled", "../Characters/Cow.png", "../Engine/Assets/Characters/Cow.png"},
        {"/home/me/levels", "/srv/art/./cow.png", "/srv/art/cow.png"},
        {"", "./levels/../mine.tmj", "mine.tmj"},
        {"/home/me/levels", "", ""},
    };
    // An absolute name ignores the folder but is still normalised, and an empty name stays empty.
    // A leading ".." of the folder is kept, while later ones cancel: "../Engine/Assets/Tiled" with
    // "../Characters/Cow.png" loses only Tiled.
    for (const auto& c : cases)
        EXPECT_EQ(GameFolder::resolve(c.folder, c.name), c.resolved) << c.folder << " + " << c.name;
}

TEST_F(GameFolderTest, FindsTheBuildTreeThenTheInstalledLayout)
{
    makeAssets(root / "build");
    GameFolder::Search search = GameFolder::find(root / "build" / "bin" / "peaflare", "");
    ASSERT_TRUE(search.found);
    // This bin is not on disk: only build/Engine/Assets was made. It is returned because names
    // start with "../", which leads from build/bin back to build.
    EXPECT_EQ(search.folder, root / "build" / "bin");

    makeAssets(root / "prefix" / "share" / "peaflare");
    search = GameFolder::find(root / "prefix" / "bin" / "peaflare", "");
    ASSERT_TRUE(search.found);
    EXPECT_EQ(search.folder, root / "prefix" / "share" / "peaflare" / "bin");

    makeAssets(root / "usr" / "share" / "games" / "peaflare");
    search = GameFolder::find(root / "usr" / "games" / "peaflare", "");
    ASSERT_TRUE(search.found);
    EXPECT_EQ(search.folder, root / "usr" / "share" / "games" / "peaflare" / "bin");
}

TEST_F(GameFolderTest, TheDataDirOptionNamesTheFolderOrItsAssets)
{
    makeAssets(root / "data");
    // The build tree has assets too, so the results below also show that the given folder goes
    // before the program's own surroundings.
    makeAssets(root / "build");
    for (const fs::path& given : {root / "data", root / "data" / "Engine" / "Assets"}) {
        const GameFolder::Search search = GameFolder::find(root / "build" / "bin" / "peaflare", given.string());
        ASSERT_TRUE(search.found) << given;
        EXPECT_EQ(search.folder, root / "data" / "bin") << given;
    }
}

TEST_F(GameFolderTest, SaysWhereItLookedWhenNothingHoldsTheAssets)
{
    const GameFolder::Search search = GameFolder::find(root / "lonely" / "bin" / "peaflare", "");
    EXPECT_FALSE(search.found);
    ASSERT_GE(search.looked.size(), 2u);
    const std::string message = GameFolder::notFoundMessage(search);
    EXPECT_NE(message.find((root / "lonely").string()), std::string::npos) << message;
    EXPECT_NE(message.find("--datadir"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);

    const GameFolder::Search given = GameFolder::find(root / "lonely" / "bin" / "peaflare", (root / "nowhere").string());
    EXPECT_FALSE(given.found);
    // A folder given by the player is the only place searched; there is no falling back to the
    // usual ones.
    EXPECT_EQ(given.looked, std::vector<fs::path>{root / "nowhere"});
}

}
}
