#pragma once

#include <SFML/Graphics/Font.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace loam {

/// The languages' names as the options list them, each in its own words and in a font that has
/// their letters whatever language the screens speak, or in Latin letters where no font of the
/// system has them. Holds the fonts it writes them in.
class LanguageLabels {
public:
    struct Label {
        std::string text;
        /// The font to write it in; none for the screens' own.
        std::shared_ptr<const sf::Font> font;
    };
    /// The font file for a language, as FontLookup::forLanguage gives it.
    using FontFor = std::function<std::optional<std::string>(const std::string& code)>;

    explicit LanguageLabels(FontFor fontFor);
    LanguageLabels();

    /// The name of `code` ("" for the system's) while the screens are written in `screensLanguage`'s font.
    Label of(const std::string& code, const std::string& screensLanguage);

private:
    /// Asked once a language: fontconfig's answer does not change while the game runs.
    const std::optional<std::string>& fileFor(const std::string& code);

    FontFor fontFor;
    std::map<std::string, std::optional<std::string>> files;
    std::map<std::string, std::shared_ptr<const sf::Font>> fonts;
};

}
