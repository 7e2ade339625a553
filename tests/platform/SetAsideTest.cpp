/*
 * Runs SetAside on a real file in a temporary folder: three copies of given bytes, then a rename
 * of the file itself, each landing beside it under an unused name. The rename comes last because
 * it takes the original away; an empty failure text means success.
 */
#include "platform/SetAside.hpp"
#include "support/FileBytes.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

TEST(SetAsideTest, CopiesAndRenamesEachTakeAFreshNameBesideTheFile)
{
    std::string pattern = (fs::temp_directory_path() / "peaflare-aside-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so folder is built from it only
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "records.json";
    test::writeBytes(file, "first");

    // Within one second they all want one name.
    std::set<fs::path> taken;
    for (const std::string bytes : {"one", "two", "three"}) {
        const SetAside::Result copied = SetAside::copy(file, bytes);
        ASSERT_EQ(copied.failure, "");
        EXPECT_EQ(copied.aside.parent_path(), folder);
        EXPECT_EQ(test::fileBytes(copied.aside), bytes);
        EXPECT_TRUE(taken.insert(copied.aside).second) << "a copy went over another: " << copied.aside;
    }
    EXPECT_EQ(test::fileBytes(file), "first");

    const SetAside::Result moved = SetAside::rename(file);
    ASSERT_EQ(moved.failure, "");
    EXPECT_TRUE(taken.insert(moved.aside).second) << "the rename went over a copy: " << moved.aside;
    EXPECT_EQ(test::fileBytes(moved.aside), "first");
    EXPECT_FALSE(fs::exists(file));
    // The optional number at the end parts names made within the same second.
    const std::regex stamped(R"(records\.json\.bad-\d{8}T\d{6}Z(-\d+)?)");
    for (const fs::path& aside : taken)
        EXPECT_TRUE(std::regex_match(aside.filename().string(), stamped)) << aside;

    EXPECT_NE(SetAside::rename(file).failure, "") << "a file that is gone was set aside";
    fs::remove_all(folder);
}

}
}
