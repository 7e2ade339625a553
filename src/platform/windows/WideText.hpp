#pragma once

#include <string>

namespace loam {

/// Windows speaks UTF-16, the game UTF-8: every name and message crosses here.
class WideText {
public:
    static std::wstring fromUtf8(const std::string& text);
    static std::string toUtf8(const std::wstring& text);
    /// The system's words for the error code, "(error N)" when it has none.
    static std::string errorText(unsigned long code);
};

}
