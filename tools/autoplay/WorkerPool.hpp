#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace loam::autoplay {

/// Runs jobs in forked worker processes, a fresh process for each job, at most `workers` at a
/// time. The game keeps its registries in singletons, so one game per process keeps the games
/// apart. The parent must not have opened a window or a graphics context before.
class WorkerPool {
public:
    explicit WorkerPool(int workers);

    /// Runs `job(i)` for i from 0 to count - 1 and returns its one-line answers by i; an empty
    /// entry for a job whose process died without answering.
    std::vector<std::optional<std::string>> run(int count, const std::function<std::string(int)>& job) const;

private:
    int workers;
};

}
