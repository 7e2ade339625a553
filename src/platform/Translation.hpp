#pragma once

#include <functional>
#include <string>
#include <vector>

namespace loam {

/// The words the player reads, in the player's language, through gettext's
/// catalogue "peaflare". Lines for logs (standard error and output) stay in
/// English and never pass through here.
class Translation {
public:
    struct Language {
        /// The catalogue's folder name under locale/: "de", "pt_BR", "zh_CN"; "en" for the game's own words.
        std::string code;
        /// The language's name for itself, as an options screen lists it.
        std::string name;
        /// That name in Latin letters, for a system with no font that has its own.
        std::string inLatin;
    };
    /// English first, then every language the game has a catalogue for.
    static const std::vector<Language>& languages();

    /// Picks the language: `setting` when it names one of languages(), else
    /// the first that LANGUAGE lists (a colon-separated list), else the
    /// locale LC_ALL, LC_MESSAGES or LANG names, the first of them set ("de_AT.UTF-8"
    /// is German, "pt" Brazilian Portuguese); English when none is known.
    /// `variable` reads the environment.
    static std::string choose(
        const std::string& setting, const std::function<std::string(const char*)>& variable);

    /// Chooses from `code` and the environment (an empty `code` is the
    /// system's language), binds the catalogues from the build tree's
    /// locale/ beside the game or the installed share/locale/, and makes
    /// the choice the one every later tr() follows. Call after the game
    /// folder is set; may be called again, as when the player picks another.
    static void setLanguage(const std::string& code);
    /// The language setLanguage chose; "en" before it is called.
    static const std::string& current();

    /// The folder whose <code>/LC_MESSAGES/peaflare.mo the game reads.
    static std::string catalogueFolder();
    /// The catalogue gettext opens for `code`: the folder's <code>/LC_MESSAGES/peaflare.mo,
    /// else that of the language without its country ("pt" for "pt_BR"); "" when neither is
    /// there. setLanguage looks it over first, and speaks English, saying why in one line,
    /// when gettext could not read it safely.
    static std::string catalogueFile(const std::string& code);
};

/// `text` in the current language; the English when there is no translation.
std::string tr(const char* text);
/// The singular or plural form for `count`, as the current language counts.
std::string trn(const char* singular, const char* plural, unsigned long count);
/// A level's own title or description, which its map holds in English.
std::string trLevel(const std::string& text);

/// `pattern` with each "{1}", "{2}"... replaced by the value of that place:
/// a translation moves the numbers and keys where its language puts them.
std::string fillIn(const std::string& pattern, const std::vector<std::string>& values);

}
