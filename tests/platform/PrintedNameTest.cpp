/*
 * Runs a table of names through PrintedName::of and compares the results: control characters come
 * out as visible escapes, while quotes, backslashes and UTF-8 bytes pass unchanged.
 */
#include "platform/PrintedName.hpp"

#include <gtest/gtest.h>

#include <string>

namespace loam {
namespace {

TEST(PrintedNameTest, EscapesControlCharactersAndKeepsEverythingElse)
{
    using namespace std::string_literals;
    // The s suffix keeps a literal's full length, so the name with a NUL goes in as 8 bytes rather
    // than ending after 3.
    const struct {
        std::string name;
        std::string printed;
    } cases[] = {
        {"../Engine/Assets/Characters/Cow.png", "../Engine/Assets/Characters/Cow.png"},
        {"my cow's \"best\" \\ picture.png", "my cow's \"best\" \\ picture.png"},
        {"Kuh-\xc3\xa4rger.png", "Kuh-\xc3\xa4rger.png"},
        {"two\nlines.tmj", "two\\nlines.tmj"},
        {"back\rover.png", "back\\rover.png"},
        {"tab\there.png", "tab\\there.png"},
        {"nul\0byte"s, "nul\\x00byte"},
        {"escape\x1b[31m.png", "escape\\x1b[31m.png"},
        {"delete\x7f.png", "delete\\x7f.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintedName::of(c.name), c.printed) << c.printed;
}

}
}
