#include "platform/Translation.hpp"

#include "platform/FontLookup.hpp"
#include "platform/GameFolder.hpp"
#include "platform/MessageCatalogue.hpp"
#include "platform/PrintedName.hpp"
#include "platform/ReportFailure.hpp"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#ifdef _WIN32
#include "platform/UserLanguages.hpp"
#endif

// gettext keeps the translations it looked up; changing LANGUAGE is only
// seen once this counter moves, as the gettext manual advises.
extern "C" int _nl_msg_cat_cntr;

namespace loam {
namespace {

const char* const kDomain = "peaflare";

std::string& chosenLanguage()
{
    static std::string code = "en";
    return code;
}

bool known(const std::string& code)
{
    const auto& all = Translation::languages();
    return std::any_of(all.begin(), all.end(), [&](const Translation::Language& l) { return l.code == code; });
}

/// The language of one locale or LANGUAGE entry, "de_AT.UTF-8@euro" -> "de";
/// empty when the game has none like it.
std::string languageOf(std::string name)
{
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "";
    if (known(name))
        return name;
    const std::string language = name.substr(0, name.find('_'));
    // Chinese in traditional letters is another catalogue, which the game does not have.
    if (language == "zh")
        return name == "zh" || name == "zh_SG" ? "zh_CN" : "";
    if (language == "pt")
        return "pt_BR";
    return known(language) ? language : "";
}

}

const std::vector<Translation::Language>& Translation::languages()
{
    static const std::vector<Language> all = {
        {"en", "English", "English"},
        {"de", "Deutsch", "Deutsch"},
        {"es", "Español", "Español"},
        {"fr", "Français", "Français"},
        {"pt_BR", "Português (Brasil)", "Português (Brasil)"},
        {"ru", "Русский", "Russkiy"},
        {"zh_CN", "简体中文", "Jianti Zhongwen"},
    };
    return all;
}

std::string Translation::choose(const std::string& setting, const std::function<std::string(const char*)>& variable)
{
    if (known(setting))
        return setting;
    // LANGUAGE counts even where the locale is "C": a player who sets it means it.
    const std::string list = variable("LANGUAGE");
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string language = languageOf(list.substr(start, end - start));
        if (!language.empty())
            return language;
        start = end + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = variable(name);
        if (!value.empty()) {
            const std::string language = languageOf(value);
            return language.empty() ? "en" : language;
        }
    }
    return "en";
}

std::string Translation::catalogueFile(const std::string& code)
{
    // gettext tries the code as given, then without its country ("pt_BR", then "pt"), and
    // opens the first file there is.
    const std::string folder = catalogueFolder();
    for (const std::string& name : {code, code.substr(0, code.find('_'))}) {
        const std::string file = folder + "/" + name + "/LC_MESSAGES/" + kDomain + ".mo";
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0)
            return file;
    }
    return "";
}

std::string Translation::catalogueFolder()
{
    // The build tree keeps locale/ beside bin/; an installed game's is share/locale/.
    const std::string beside = GameFolder::resolve("../locale");
    std::error_code error;
    if (std::filesystem::is_directory(beside, error))
        return beside;
    return GameFolder::resolve("../../locale");
}

void Translation::setLanguage(const std::string& code)
{
    // The choice is handed to gettext through LANGUAGE, so the player's own
    // is kept while it holds ours: "" must find the system's again later.
    static std::string playersLanguage;
    static std::optional<std::string> ours;
    const char* now = std::getenv("LANGUAGE");
    if (!ours || *ours != (now ? now : ""))
        playersLanguage = now ? now : "";
    std::string language = choose(code, [](const char* name) {
#ifdef _WIN32
        // Windows users pick their languages in the system's settings, not in the environment.
        if (std::string(name) == "LANGUAGE" && playersLanguage.empty() && !std::getenv("LANG")
            && !std::getenv("LC_ALL") && !std::getenv("LC_MESSAGES"))
            return UserLanguages::asLanguageList();
#endif
        if (std::string(name) == "LANGUAGE")
            return playersLanguage;
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
    if (language != "en" && !FontLookup::forLanguage(language)) {
        reportFailure("peaflare", "no font has the letters of " + language + ", so the game speaks English");
        language = "en";
    }
    if (language != "en") {
        // A language whose catalogue is missing speaks English through gettext itself.
        const std::string file = catalogueFile(language);
        const std::string problem = file.empty() ? "" : MessageCatalogue::checkFile(file);
        if (!problem.empty()) {
            reportFailure(PrintedName::of(file), problem + ", so the game speaks English");
            language = "en";
        }
    }
    chosenLanguage() = language;

    // Only the messages follow the language: numbers in the game's files
    // are read the same in every locale. Unqualified: libintl takes setlocale's
    // place where the C library has no gettext of its own.
    if (!setlocale(LC_MESSAGES, "C.UTF-8"))
        setlocale(LC_MESSAGES, "");
    ours = language == "en" ? "" : language;
#ifdef _WIN32
    _putenv_s("LANGUAGE", ours->c_str());
#else
    setenv("LANGUAGE", ours->c_str(), 1);
#endif
    bindtextdomain(kDomain, catalogueFolder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    ++_nl_msg_cat_cntr;
}

const std::string& Translation::current()
{
    return chosenLanguage();
}

std::string tr(const char* text)
{
    if (Translation::current() == "en")
        return text;
    return dgettext(kDomain, text);
}

std::string trn(const char* singular, const char* plural, unsigned long count)
{
    if (Translation::current() == "en")
        return count == 1 ? singular : plural;
    return dngettext(kDomain, singular, plural, count);
}

std::string trLevel(const std::string& text)
{
    return text.empty() ? text : tr(text.c_str());
}

std::string fillIn(const std::string& pattern, const std::vector<std::string>& values)
{
    // One pass, so that a value holding "{2}" is not filled in again.
    std::string filled;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string::npos;
        if (close != std::string::npos && close > at + 1 && close - at <= 3
            && pattern.find_first_not_of("0123456789", at + 1) == close) {
            const std::size_t place = std::stoul(pattern.substr(at + 1, close - at - 1));
            if (place >= 1 && place <= values.size()) {
                filled += values[place - 1];
                at = close + 1;
                continue;
            }
        }
        filled += pattern[at++];
    }
    return filled;
}

}
