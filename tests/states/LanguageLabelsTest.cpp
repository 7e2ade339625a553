#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"
#include "states/LanguageLabels.hpp"
#include "support/TestSupport.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <SFML/System/String.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace loam {
namespace {

/// Which letters of `text` the font file lacks, as "U+..." each; "" when it has them all.
std::string lettersMissing(const std::string& fontFile, const std::string& text, std::string* family = nullptr)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return "FreeType cannot start";
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> freetype(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, GameFolder::resolve(fontFile).c_str(), 0, &face) != 0)
        return "cannot open " + fontFile;
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> font(face, FT_Done_Face);
    if (family)
        *family = face->family_name ? face->family_name : "";
    std::string missing;
    for (const sf::Uint32 letter : sf::String::fromUtf8(text.begin(), text.end()))
        if (FT_Get_Char_Index(face, letter) == 0)
            missing += "U+" + std::to_string(letter) + " ";
    return missing;
}

std::string screensFont(const std::string& language)
{
    return FontLookup::forLanguage(language).value_or(FontLookup::ownFont);
}

// Whatever language the screens speak, every language's name is written in letters the font it is
// drawn in has: its own font where the screens' lacks them.
TEST(LanguageLabelsTest, EveryLanguagesNameIsInAFontThatHasItsLetters)
{
    test::resetGame();
    ASSERT_TRUE(FontLookup::forLanguage("zh_CN").has_value()) << "no font covers zh-cn: install fonts-wqy-microhei";
    LanguageLabels labels;
    for (const Translation::Language& screens : Translation::languages()) {
        for (const Translation::Language& named : Translation::languages()) {
            SCOPED_TRACE(named.code + " named while the screens speak " + screens.code);
            const LanguageLabels::Label label = labels.of(named.code, screens.code);
            EXPECT_EQ(label.text, named.name);
            const std::string file = label.font ? *FontLookup::forLanguage(named.code) : screensFont(screens.code);
            std::string family;
            EXPECT_EQ(lettersMissing(file, label.text, &family), "") << file;
            if (label.font) {
                EXPECT_EQ(label.font->getInfo().family, family);
            }
        }
    }
    EXPECT_EQ(labels.of("", "de").text, tr("The system's"));
}

// A system with no font for a language's letters: its name in Latin letters, in the game's own font.
TEST(LanguageLabelsTest, WithoutAFontForItsLettersALanguageIsNamedInLatinLetters)
{
    test::resetGame();
    int asked = 0;
    LanguageLabels labels([&asked](const std::string& code) -> std::optional<std::string> {
        ++asked;
        if (code == "zh_CN")
            return std::nullopt;
        return FontLookup::ownFont;
    });
    for (const char* screens : {"en", "de", "ru"}) {
        const LanguageLabels::Label label = labels.of("zh_CN", screens);
        EXPECT_EQ(label.text, "Jianti Zhongwen") << screens;
        EXPECT_EQ(label.font, nullptr) << screens;
        EXPECT_EQ(lettersMissing(FontLookup::ownFont, label.text), "");
    }
    // fontconfig is asked once a language, not every frame the row is shown.
    EXPECT_EQ(asked, 1);
}

}
}
