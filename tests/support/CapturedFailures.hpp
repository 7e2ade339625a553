#pragma once

#include "platform/ReportFailure.hpp"

#include <string>
#include <vector>

namespace loam::test {

/// Collects the lines reported through reportFailure while it lives, instead of their going to
/// standard error; puts back the sink it found when it ends.
class CapturedFailures {
public:
    CapturedFailures()
        : previous(setFailureSink([this](const std::string& line) { captured.push_back(line); }))
    {
    }
    ~CapturedFailures() { setFailureSink(std::move(previous)); }
    CapturedFailures(const CapturedFailures&) = delete;
    CapturedFailures& operator=(const CapturedFailures&) = delete;

    const std::vector<std::string>& lines() const { return captured; }

    /// The lines as standard error would have shown them, each ended by a line break.
    std::string text() const
    {
        std::string all;
        for (const std::string& line : captured)
            all += line + '\n';
        return all;
    }

private:
    std::vector<std::string> captured;
    FailureSink previous;
};

}
