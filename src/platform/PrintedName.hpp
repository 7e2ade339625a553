#pragma once

#include <string>
#include <string_view>

namespace loam {

/// How a file name goes into a line of a report: as it is, except that each
/// control character (a newline, a tab, DEL, ...) is written as its escape
/// (\n, \r, \t, or \x followed by two hex digits), and so is each byte that
/// is not part of well-formed UTF-8 (a Latin-1 name's \xe4, a lone \xff), so
/// that one report stays one line of text whatever the name holds. Every
/// other byte, a backslash among them, is kept, so ordinary names, in any
/// script, read exactly as they were typed.
class PrintedName {
public:
    static std::string of(std::string_view name);
};

}
