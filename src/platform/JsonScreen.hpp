#pragma once

#include <map>
#include <string>
#include <string_view>

namespace loam {

/// A JSON text made ready for nlohmann's parser, which refuses the whole text
/// for one number too large for a double or one string holding half a UTF-16
/// pair, and whose copies and dumps recurse once a level: each such value is
/// replaced by null, and the top-level member that held it is named with its
/// value as the file writes it, so that only that member falls back; a text
/// nested deeper than the limit is not parsed at all.
class JsonScreen {
public:
    struct Result {
        std::string text;
        bool tooDeep = false;
        /// The top-level members that held a value the parser refuses, by name, with their text.
        std::map<std::string, std::string> unreadable;
    };

    static Result screen(std::string_view in, int depthLimit);
};

}
