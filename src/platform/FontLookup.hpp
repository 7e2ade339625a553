#pragma once

#include <optional>
#include <string>

namespace loam {

/// Which font writes a language. The game's own Liberation Sans has the
/// Latin and Cyrillic letters; Chinese is written with a font of the system
/// that fontconfig says covers it.
class FontLookup {
public:
    /// The game's own font, a name the game folder resolves.
    static const std::string ownFont;
    /// The font file for `code` (a Translation code): ownFont for the
    /// languages it covers, a system font's absolute path for the others;
    /// none when no font on this system has the language's letters.
    static std::optional<std::string> forLanguage(const std::string& code);
};

}
