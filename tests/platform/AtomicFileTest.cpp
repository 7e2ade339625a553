/*
 * Checks on real folders how AtomicFile writes, creates and cleans up files, above all where the
 * path is a symbolic link. The fixture makes a fresh temporary root with the folders mine and
 * synced, and sets file to a path in mine that tests turn into a link leading elsewhere. A test
 * then calls AtomicFile and compares the returned text, empty on success, with what the disk holds
 * afterwards. Tests that loop over link cases empty both folders first, so that no case meets the
 * links of the one before.
 */
#include "platform/AtomicFile.hpp"
#include "support/FileBytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

/// A player's folder with a file that is a link into another folder, removed at the end.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // root may be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "peaflare-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        mine = root / "mine";
        synced = root / "synced";
        file = mine / "records.json";
        emptyFolders();
    }
    void TearDown() override
    {
        // With an error code remove_all reports instead of throwing, so a failed cleanup does not
        // fail a test that passed.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Removes links as links, without following them, so a link from mine into synced or a loop
    // between the two does no harm here. Both folders exist again, empty, on return.
    void emptyFolders() const
    {
        for (const fs::path& folder : {mine, synced}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
    }

    /// Every name in `folder`.
    static std::vector<std::string> names(const fs::path& folder)
    {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder))
            all.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order; sorting lets tests compare with a written
        // list.
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path root;
    fs::path mine;
    fs::path synced;
    fs::path file;
};

TEST_F(AtomicFileTest, AWriteThroughALinkReplacesItsFinalTargetAndTheLinksStay)
{
    struct Case {
        const char* name;
        /// Makes `file` lead to synced/records.json and returns the links it made, `file` first.
        std::function<std::vector<fs::path>(const fs::path& file, const fs::path& root)> link;
    };
    const std::vector<Case> cases {
        {"an absolute link",
            [](const fs::path& f, const fs::path& r) {
                fs::create_symlink(r / "synced/records.json", f);
                return std::vector<fs::path> {f};
            }},
        {"a relative link",
            [](const fs::path& f, const fs::path&) {
                // A relative link is read from the folder that holds it: from mine,
                // "../synced/records.json" is synced/records.json under root.
                fs::create_symlink("../synced/records.json", f);
                return std::vector<fs::path> {f};
            }},
        {"a chain of relative and absolute links",
            [](const fs::path& f, const fs::path& r) {
                // The chain runs mine/records.json, synced/step.json, synced/inner/last.json,
                // synced/records.json. The last link says "../records.json", which is right only
                // when read from synced/inner; read from mine it would name a file directly under
                // root.
                fs::create_symlink("../synced/step.json", f);
                fs::create_symlink(r / "synced/inner/last.json", r / "synced/step.json");
                // The link above may name this folder before it exists, since a link stores only
                // text, but the next link is created inside it.
                fs::create_directories(r / "synced/inner");
                fs::create_symlink("../records.json", r / "synced/inner/last.json");
                return std::vector<fs::path> {f, r / "synced/step.json", r / "synced/inner/last.json"};
            }},
    };
    const fs::path target = synced / "records.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolders();
        test::writeBytes(target, "old");
        const std::vector<fs::path> links = c.link(file, root);
        // The text of the links before the write. Comparing it afterwards also catches a link that
        // was made anew with another target.
        std::vector<fs::path> pointsTo;
        for (const fs::path& link : links)
            pointsTo.push_back(fs::read_symlink(link));

        EXPECT_EQ(AtomicFile::write(file, "new"), "");
        EXPECT_EQ(test::fileBytes(target), "new");
        // symlink_status does not follow links, so this shows that the target itself is a regular
        // file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        for (std::size_t i = 0; i < links.size(); ++i) {
            // An assertion that stops the test, because read_symlink on the next line throws for
            // anything but a link.
            ASSERT_TRUE(fs::is_symlink(links[i])) << links[i] << " was replaced";
            EXPECT_EQ(fs::read_symlink(links[i]), pointsTo[i]);
        }
        EXPECT_EQ(names(mine), std::vector<std::string> {"records.json"}) << "a file was left beside the link";
        // The chain case also keeps step.json and inner in synced, so only the mark of a temporary
        // file is looked for, not an exact list.
        for (const std::string& name : names(synced))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

TEST_F(AtomicFileTest, ALinkToNothingGetsItsTargetMadeWhereItsFolderExistsAndElseAClearFailure)
{
    fs::create_symlink("../synced/new.json", file);
    EXPECT_EQ(AtomicFile::write(file, "made"), "");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(test::fileBytes(synced / "new.json"), "made");

    // Removes the link alone; synced/new.json stays.
    fs::remove(file);
    // The failure is one line of a report, whatever the link holds.
    fs::create_symlink(root / "gone\nfor good" / "new.json", file);
    const std::string failure = AtomicFile::write(file, "lost");
    EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
    // The search text holds a backslash and an n, not a line break: the break in the folder's name
    // must arrive escaped.
    EXPECT_NE(failure.find("gone\\nfor good"), std::string::npos) << failure;
    EXPECT_NE(failure.find("folder does not exist"), std::string::npos) << failure;
    EXPECT_TRUE(fs::is_symlink(file));
    // A write may make the missing file, but not the missing folder around it.
    EXPECT_FALSE(fs::exists(root / "gone\nfor good"));
    EXPECT_EQ(names(mine), std::vector<std::string> {"records.json"});
}

TEST_F(AtomicFileTest, ALinkToAnythingButARegularFileIsRefusedAndLeftAsItIs)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& root)> link;
        const char* failure;
    };
    const std::vector<Case> cases {
        {"a link to a device", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/null", f); },
            "not a regular file"},
        {"a link to a folder", [](const fs::path& f, const fs::path& r) { fs::create_symlink(r / "synced", f); },
            "not a regular file"},
        {"a loop of links",
            [](const fs::path& f, const fs::path& r) {
                // The two links point at each other, so following them never ends and only a limit
                // on the length of the chain can stop it.
                fs::create_symlink(r / "synced/back.json", f);
                fs::create_symlink(f, r / "synced/back.json");
            },
            "chain of more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyFolders();
        c.link(file, root);
        // Reads one link without following it, which works for the loop too.
        const fs::path pointsTo = fs::read_symlink(file);

        const std::string failure = AtomicFile::write(file, "new");
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fs::read_symlink(file), pointsTo);
        EXPECT_EQ(names(mine), std::vector<std::string> {"records.json"});
        // With enough rights, a rename onto the device would leave a regular file in its place.
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
}

TEST_F(AtomicFileTest, TheLeftoversOfKilledWritesGoFromBesideTheLinkAndBesideItsTarget)
{
    // The target's name differs from the link's, so leftovers must be matched by records.json in
    // mine and by peaflare-records.json in synced.
    fs::create_symlink("../synced/peaflare-records.json", file);
    test::writeBytes(synced / "peaflare-records.json", "kept");
    for (const fs::path& leftover : {synced / "peaflare-records.json.tmp-a1b2c3", mine / "records.json.tmp-d4e5f6"})
        test::writeBytes(leftover, "half");
    // Has the ending of a leftover but the name of an unrelated file, so it must survive.
    test::writeBytes(synced / "notes.txt.tmp-a1b2c3", "someone else's");

    AtomicFile::removeLeftovers(file);
    EXPECT_EQ(names(mine), std::vector<std::string> {"records.json"});
    EXPECT_EQ(names(synced), (std::vector<std::string> {"notes.txt.tmp-a1b2c3", "peaflare-records.json"}));
    EXPECT_EQ(test::fileBytes(file), "kept");
}

TEST_F(AtomicFileTest, ACreateTakesOnlyANameThatNamesNothing)
{
    EXPECT_EQ(AtomicFile::create(mine / "copy", "bytes"), "");
    EXPECT_EQ(test::fileBytes(mine / "copy"), "bytes");

    test::writeBytes(synced / "theirs", "theirs");
    fs::create_symlink(synced / "theirs", mine / "a link");
    // fs::exists follows links and would call this name free, though the link itself takes it. A
    // create that followed the link would make synced/nothing, which the last check rules out.
    fs::create_symlink(synced / "nothing", mine / "a link to nothing");
    for (const char* taken : {"copy", "a link", "a link to nothing"}) {
        SCOPED_TRACE(taken);
        EXPECT_NE(AtomicFile::create(mine / taken, "other"), "");
    }
    EXPECT_EQ(test::fileBytes(mine / "copy"), "bytes");
    EXPECT_EQ(test::fileBytes(synced / "theirs"), "theirs");
    EXPECT_FALSE(fs::exists(synced / "nothing"));
}

}
}
