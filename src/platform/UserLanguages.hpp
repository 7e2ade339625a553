#pragma once

#include <string>

namespace loam {

/// The languages the Windows user chose for the system's own words, in their order.
class UserLanguages {
public:
    /// As a LANGUAGE list ("de_DE:en_US"); empty when Windows names none.
    static std::string asLanguageList();
    /// `names`, Windows' list of language names ("de-DE\0zh-Hans-CN\0\0"), as a LANGUAGE list:
    /// "-" becomes "_", and Chinese in simplified or traditional letters gets the
    /// country gettext knows it by ("zh_CN", "zh_TW").
    static std::string fromWindowsNames(const std::wstring& names);
};

}
