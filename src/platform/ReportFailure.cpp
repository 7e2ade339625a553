/*
 * Turns each failure into one line and hands it to the one sink the process shares, or to standard
 * error while that sink is empty.
 */
#include "platform/ReportFailure.hpp"

#include <iostream>
#include <utility>

namespace loam {
namespace {

FailureSink& currentSink()
{
    static FailureSink sink;
    return sink;
}

}

void reportFailure(std::string_view subject, std::string_view problem)
{
    std::string line;
    line.reserve(subject.size() + 2 + problem.size());
    line.append(subject).append(": ").append(problem);
    reportFailure(line);
}

void reportFailure(std::string_view line)
{
    const FailureSink& sink = currentSink();
    if (sink)
        sink(std::string(line));
    else
        std::cerr << line << std::endl;
}

// The returned sink can be passed back later to restore it.
FailureSink setFailureSink(FailureSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

}
