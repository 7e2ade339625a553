#include "platform/SetAside.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace loam {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SetAsideTest, CopiesAndRenamesEachTakeAFreshNameBesideTheFile)
{
    std::string pattern = (fs::temp_directory_path() / "peaflare-aside-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "records.json";
    std::ofstream(file, std::ios::binary) << "first";

    // Within one second they all want one name.
    std::set<fs::path> taken;
    for (const std::string bytes : {"one", "two", "three"}) {
        const SetAside::Result copied = SetAside::copy(file, bytes);
        ASSERT_EQ(copied.failure, "");
        EXPECT_EQ(copied.aside.parent_path(), folder);
        EXPECT_EQ(contents(copied.aside), bytes);
        EXPECT_TRUE(taken.insert(copied.aside).second) << "a copy went over another: " << copied.aside;
    }
    EXPECT_EQ(contents(file), "first");

    const SetAside::Result moved = SetAside::rename(file);
    ASSERT_EQ(moved.failure, "");
    EXPECT_TRUE(taken.insert(moved.aside).second) << "the rename went over a copy: " << moved.aside;
    EXPECT_EQ(contents(moved.aside), "first");
    EXPECT_FALSE(fs::exists(file));
    const std::regex stamped(R"(records\.json\.bad-\d{8}T\d{6}Z(-\d+)?)");
    for (const fs::path& aside : taken)
        EXPECT_TRUE(std::regex_match(aside.filename().string(), stamped)) << aside;

    EXPECT_NE(SetAside::rename(file).failure, "") << "a file that is gone was set aside";
    fs::remove_all(folder);
}

}
}
