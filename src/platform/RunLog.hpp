#pragma once

#include <filesystem>

namespace loam {

/// A GUI program on Windows has no console to show its one-line messages
/// in, so each also goes to a log file the player can find and send: that of
/// the last run only, so it never grows.
class RunLog {
public:
    /// Empties `file` (making its folder) and sends every failure line from now
    /// on to standard error and to it. Without the file, the lines go to
    /// standard error alone.
    static void start(const std::filesystem::path& file);
};

}
