/*
 * Checks the translation catalogues in three ways: msgfmt must accept each one as complete, msgcmp
 * must find in it what the sources and the template ask for, and FreeType must find a glyph for
 * its letters. The tests call the gettext tools through run() and judge them by exit status and
 * captured output, so these tools must be installed. catalogues() takes the codes from
 * Translation::languages(), so a language added there is tested with no change here.
 */
#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/Translation.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <SFML/System/String.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace loam {
namespace {

namespace fs = std::filesystem;

const fs::path kSource(PEAFLARE_SOURCE_DIR);

struct CommandRun {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally, so a check
    // for 0 fails then too.
    int status = -1;
    std::string output;
};

/// Runs a shell command; standard error joins its output.
CommandRun run(const std::string& command)
{
    CommandRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // Reads to the end before pclose(), so the command is never cut off in the middle of its
    // output.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose() gives a wait status, not the exit code: a command that exits with 1 comes back as
    // 256 on Linux.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

std::vector<std::string> catalogues()
{
    std::vector<std::string> codes;
    for (const auto& language : Translation::languages()) {
        if (language.code != "en")
            codes.push_back(language.code);
    }
    return codes;
}

/// Every translation a catalogue holds, its escapes undone.
std::vector<std::string> translations(const std::string& code)
{
    // --no-wrap keeps msgcat from breaking long strings at the page width, since the loop below
    // reads line by line.
    const CommandRun listed = run("msgcat --no-wrap " + quoted(kSource / "po" / (code + ".po")));
    std::vector<std::string> found;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        // The prefix also takes plural forms such as msgstr[0]; obsolete entries start with #~ and
        // are passed over.
        if (line.rfind("msgstr", 0) != 0)
            continue;
        const std::size_t open = line.find('"');
        std::string text;
        // Stops one short of the line's end, which leaves out the closing quote.
        for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
            // The increment consumes the escaped character too, so a doubled backslash before an n
            // yields a backslash and an n, not a newline.
            if (line[i] == '\\' && i + 2 < line.size()) {
                const char next = line[++i];
                text += next == 'n' ? '\n' : next;
            } else {
                text += line[i];
            }
        }
        found.push_back(text);
    }
    return found;
}

TEST(TranslationsTest, EveryCataloguePassesMsgfmtsChecksWithEveryStringTranslated)
{
    for (const std::string& code : catalogues()) {
        SCOPED_TRACE(code);
        const CommandRun checked = run("msgfmt --check --statistics -o /dev/null " + quoted(kSource / "po" / (code + ".po")));
        EXPECT_EQ(checked.status, 0) << checked.output;
        // This would also match "3 untranslated messages"; the last check below rules that out.
        EXPECT_NE(checked.output.find("translated message"), std::string::npos) << checked.output;
        EXPECT_EQ(checked.output.find("fuzzy"), std::string::npos) << checked.output;
        EXPECT_EQ(checked.output.find("untranslated"), std::string::npos) << checked.output;
    }
}

TEST(TranslationsTest, EveryCatalogueHasEveryStringTheSourcesAndTheTemplateAsk)
{
    // The process id keeps test runs going on side by side from writing the same file.
    const fs::path fresh = fs::temp_directory_path() / ("peaflare-code-" + std::to_string(getpid()) + ".pot");
    // The empty --keyword= switches off xgettext's default keywords, which leaves tr and trn, the
    // latter with singular and plural as its first two arguments.
    const CommandRun made = run("cd " + quoted(kSource)
        + " && find src -name '*.cpp' | LC_ALL=C sort | xgettext --from-code=UTF-8 --language=C++ --keyword="
          " --keyword=tr --keyword=trn:1,2 --files-from=- -o "
        + quoted(fresh));
    ASSERT_EQ(made.status, 0) << made.output;
    for (const std::string& code : catalogues()) {
        SCOPED_TRACE(code);
        const fs::path po = kSource / "po" / (code + ".po");
        // The fresh template stands for the sources as they are now, peaflare.pot for the template
        // kept in the tree.
        for (const fs::path& asked : {fresh, kSource / "po" / "peaflare.pot"}) {
            const CommandRun compared = run("msgcmp " + quoted(po) + " " + quoted(asked));
            EXPECT_EQ(compared.status, 0) << asked << ": " << compared.output;
        }
    }
    fs::remove(fresh);
}

TEST(TranslationsTest, EveryLetterOfEveryTranslationIsInTheFontOfItsLanguage)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // Declared outside the loop so that each face is released before the library it came from,
    // even when an ASSERT returns early.
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> freetype(library, FT_Done_FreeType);
    for (const std::string& code : catalogues()) {
        SCOPED_TRACE(code);
        const auto file = FontLookup::forLanguage(code);
        ASSERT_TRUE(file.has_value()) << "no font for " << code;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, GameFolder::resolve(*file).c_str(), 0, &face), 0) << *file;
        std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> font(face, FT_Done_Face);
        const std::vector<std::string> texts = translations(code);
        // If msgcat failed there would be no texts, and the loop below would pass without checking
        // a letter.
        ASSERT_GT(texts.size(), 40u);
        for (const std::string& text : texts) {
            const sf::String letters = sf::String::fromUtf8(text.begin(), text.end());
            for (const sf::Uint32 letter : letters) {
                if (letter == '\n')
                    continue;
                // Glyph index 0 is FreeType's answer for a character the font lacks.
                EXPECT_NE(FT_Get_Char_Index(face, letter), 0u)
                    << "U+" << std::hex << letter << " of \"" << text << "\" is not in " << *file;
            }
        }
    }
}

}
}
