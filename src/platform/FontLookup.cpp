/*
 * Finds the font file for a language code. A code with a fontconfig tag is looked up among the
 * system's fonts, and any other gets the game's own font. Fontconfig offers its closest match for
 * the language and a sans-serif family, and that match is accepted only when it covers the
 * language.
 */
#include "platform/FontLookup.hpp"

#include "platform/GameFolder.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace loam {
namespace {

/// The fontconfig language tag of the catalogues the game's own font cannot write.
std::string systemFontLanguage(const std::string& code)
{
    if (code == "zh_CN")
        return "zh-cn";
    // The empty tag makes forLanguage answer with ownFont and skip fontconfig.
    return "";
}

std::optional<std::string> systemFont(const std::string& language)
{
    if (!FcInit())
        return std::nullopt;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> wanted(FcLangSetCreate(), FcLangSetDestroy);
    if (!pattern || !wanted)
        return std::nullopt;
    FcLangSetAdd(wanted.get(), reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddLangSet(pattern.get(), FC_LANG, wanted.get());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    // FcFontMatch expects a pattern already completed by the configuration's rules and then the
    // defaults, so both come first.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
    if (!match || result != FcResultMatch)
        return std::nullopt;
    // The best match may still be a font without the language's letters.
    FcLangSet* covered = nullptr;
    FcChar8* file = nullptr;
    // Only FcLangEqual passes: a font that has the language just for another territory is turned
    // down.
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch
        || FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(language.c_str())) != FcLangEqual
        || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // The path belongs to match, so it is copied before match is freed on return.
    return std::string(reinterpret_cast<const char*>(file));
}

}

const std::string FontLookup::ownFont = GameFolder::asset("Fonts/arial.ttf");

std::optional<std::string> FontLookup::forLanguage(const std::string& code)
{
    const std::string language = systemFontLanguage(code);
    if (language.empty())
        return ownFont;
    return systemFont(language);
}

}
