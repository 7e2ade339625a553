#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace loam {

/// Reports a failure the program goes on after, as one line: `subject` names what failed (a
/// file, a layer, an object), then ": " and `problem`, in English. The line goes to the failure
/// sink, by default standard error, flushed. Lines whose exact wording the game's contract fixes
/// (the asset cache's, the state manager's, the draw layers', a component's failed init, the
/// map's parse error and missing tileset texture) are written where they arise instead, on the
/// stream they name.
void reportFailure(std::string_view subject, std::string_view problem);

/// Reports a failure whose line is already whole, as the records' lines are.
void reportFailure(std::string_view line);

/// Receives each failure line, without its line break.
using FailureSink = std::function<void(const std::string& line)>;

/// Sends the failure lines from now on to `sink`, or to standard error again when it is empty,
/// and returns the sink it replaces. Not to be called while another thread may report.
FailureSink setFailureSink(FailureSink sink);

}
