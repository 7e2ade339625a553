/*
 * Turns the user's preferred Windows display languages into a colon-separated list of locale
 * names, or an empty string when Windows gives none.
 */
#include "platform/UserLanguages.hpp"

#include "platform/windows/WideText.hpp"

#include <algorithm>

#include <windows.h>

namespace loam {
namespace {

std::string asLocaleName(std::string name)
{
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    // Windows names the script, gettext's catalogues the country that writes it.
    if (name.compare(0, 7, "zh_Hans") == 0)
        return "zh_CN";
    if (name.compare(0, 7, "zh_Hant") == 0)
        return "zh_TW";
    return name;
}

}

std::string UserLanguages::asLanguageList()
{
    ULONG count = 0;
    ULONG size = 0;
    // With no buffer the call only reports the size needed, closing nulls included.
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return "";
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return "";
    return fromWindowsNames(names);
}

std::string UserLanguages::fromWindowsNames(const std::wstring& names)
{
    std::string list;
    for (std::size_t start = 0; start < names.size();) {
        // Each name ends in a null and an empty one ends the list: "de-DE", "zh-Hans-CN" and the
        // closing null give "de_DE:zh_CN".
        const std::size_t end = std::min(names.find(L'\0', start), names.size());
        if (end == start)
            break;
        list += (list.empty() ? "" : ":") + asLocaleName(WideText::toUtf8(names.substr(start, end - start)));
        start = end + 1;
    }
    return list;
}

}
