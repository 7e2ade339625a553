#include "states/LanguageLabels.hpp"

#include "app/AssetKeys.hpp"
#include "app/AssetManager.hpp"
#include "platform/FontLookup.hpp"
#include "platform/Translation.hpp"

#include <algorithm>

namespace loam {

LanguageLabels::LanguageLabels(FontFor fontFor)
    : fontFor(std::move(fontFor))
{
}

LanguageLabels::LanguageLabels()
    : LanguageLabels(FontLookup::forLanguage)
{
}

const std::optional<std::string>& LanguageLabels::fileFor(const std::string& code)
{
    const auto known = files.find(code);
    if (known != files.end())
        return known->second;
    return files.emplace(code, fontFor(code)).first->second;
}

LanguageLabels::Label LanguageLabels::of(const std::string& code, const std::string& screensLanguage)
{
    const auto& all = Translation::languages();
    const auto language
        = std::find_if(all.begin(), all.end(), [&](const Translation::Language& each) { return each.code == code; });
    if (language == all.end())
        return {tr("The system's"), nullptr};

    const std::optional<std::string>& file = fileFor(code);
    if (!file)
        return {language->inLatin, nullptr};
    // The screens speak only a language some font has, and fall back to the game's own font.
    if (*file == fileFor(screensLanguage).value_or(FontLookup::ownFont))
        return {language->name, nullptr};
    auto loaded = fonts.find(*file);
    if (loaded == fonts.end()) {
        // Tried once: a font that fails to load is told once, not every frame the row is shown.
        AssetManager& assets = AssetManager::getInstance();
        const std::string key = FontKey::LanguageName + code;
        assets.loadFont(key, *file);
        loaded = fonts.emplace(*file, assets.getFont(key)).first;
    }
    const std::shared_ptr<const sf::Font>& font = loaded->second;
    if (!font)
        return {language->inLatin, nullptr};
    return {language->name, font};
}

}
