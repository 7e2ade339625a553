/*
 * Pins down how PrintedName::of turns a file name into text for one line of output: control bytes
 * become escapes, well-formed UTF-8 passes unchanged, and a byte outside any well-formed sequence
 * becomes \x and two hex digits. Both tests walk a table of names and expected texts, and label a
 * failing row.
 */
#include "platform/PrintedName.hpp"

#include <gtest/gtest.h>

#include <string>

namespace loam {
namespace {

TEST(PrintedNameTest, EscapesControlCharactersAndKeepsEverythingElse)
{
    using namespace std::string_literals;
    // The s suffix on the nul row keeps the bytes after \0, where a plain literal would end the
    // name at "nul". A backslash is not doubled, so the printed form cannot be turned back into
    // the name.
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

// A name in another encoding than UTF-8 is printed byte for byte where it is not UTF-8.
TEST(PrintedNameTest, EscapesEveryByteThatIsNotPartOfWellFormedUtf8)
{
    // The break in "a\x80" "b" stops the hex escape from taking b as another digit. In
    // \xc3\xc3\xa4 only the first byte is escaped: scanning resumes at the very next byte, so the
    // good pair survives.
    const struct {
        const char* what;
        std::string name;
        std::string printed;
    } cases[] = {
        {"Latin-1", "K\xe4se.tmj", "K\\xe4se.tmj"},
        {"a lone byte", "\xff", "\\xff"},
        {"a continuation with no lead", "a\x80" "b", "a\\x80b"},
        {"cut short at the end", "ab\xe2\x82", "ab\\xe2\\x82"},
        {"cut short by a plain letter", "\xe2(x", "\\xe2(x"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a lead that never begins UTF-8", "\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
        {"a broken one beside a good one", "\xc3\xc3\xa4", "\\xc3\xc3\xa4"},
        {"two bytes", "Kuh-\xc3\xa4rger", "Kuh-\xc3\xa4rger"},
        {"three bytes", "\xe8\x8a\xb1\xe5\x9b\xad.tmj", "\xe8\x8a\xb1\xe5\x9b\xad.tmj"},
        {"the last code point of three bytes", "\xef\xbf\xbd", "\xef\xbf\xbd"},
        {"four bytes", "cow-\xf0\x9f\x90\x84.png", "cow-\xf0\x9f\x90\x84.png"},
        {"the last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintedName::of(c.name), c.printed) << c.what;
}

}
}
