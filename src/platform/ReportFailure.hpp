#pragma once

#include <string_view>

namespace loam {

/// Writes one line to standard error for a failure the program goes on after:
/// `subject` names what failed (a file, a layer, an object), then ": " and
/// `problem`, in English, and flushes. Lines whose exact wording the game's
/// contract fixes (the asset cache's, the state manager's, the draw layers',
/// a component's failed init, the map's parse error and missing tileset
/// texture) are written where they arise instead, on the stream they name.
void reportFailure(std::string_view subject, std::string_view problem);

}
