/*
 * Walks the source tree and fails when a quoted include names a folder that the including folder
 * may not use. The table gives the permitted folders, and the test reads each file line by line
 * against its row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Which folders of src/ each folder may include, itself among them. The
// wiring on top may include them all; of src/, only main.cpp includes it.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {"platform"}},
    {"scene", {"platform", "scene"}},
    {"app", {"platform", "scene", "app"}},
    {"physics", {"platform", "scene", "app", "physics"}},
    {"gameplay", {"platform", "scene", "app", "physics", "gameplay"}},
    {"level", {"platform", "scene", "app", "physics", "gameplay", "level"}},
    {"states", {"platform", "scene", "app", "physics", "gameplay", "level", "states"}},
    {"game", {"platform", "scene", "app", "physics", "gameplay", "level", "states", "game"}},
    {"", {"platform", "app", "game"}},
};

TEST(IncludeDirectionTest, EveryFolderOfTheGameIncludesOnlyTheFoldersBelowIt)
{
    const fs::path src = fs::path(PEAFLARE_SOURCE_DIR) / "src";
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = entry.path().lexically_relative(src);
        // The first part of the path picks the table row: a file in scene/ uses "scene", one
        // directly in src/ uses the empty key.
        const std::string folder = relative.has_parent_path() ? relative.begin()->string() : "";
        const auto allowed = kMayInclude.find(folder);
        // A new folder has to be entered in kMayInclude before the test can pass.
        ASSERT_NE(allowed, kMayInclude.end()) << relative << " is in a folder the layout does not know";
        ++files;

        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string directive = "#include \"";
            // Only a directive at the very start of a line counts; indented ones and those with
            // angle brackets are passed over.
            if (line.rfind(directive, 0) != 0)
                continue;
            const std::string target = line.substr(directive.size());
            const std::size_t slash = target.find('/');
            ASSERT_NE(slash, std::string::npos) << relative << ":" << number << ": " << line;
            const std::string included = target.substr(0, slash);
            EXPECT_TRUE(allowed->second.count(included)) << relative << ":" << number << ": " << line;
        }
    }
    // Without a floor, a wrong path to an almost empty tree would pass unnoticed.
    EXPECT_GT(files, 50u);
}

}
