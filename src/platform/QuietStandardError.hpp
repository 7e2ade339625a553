#pragma once

#include <iosfwd>

namespace loam {

/// While alive, whatever the process writes to standard error (file
/// descriptor 2, so also what C libraries print there) and to SFML's error
/// stream is thrown away. Only for moments when no other thread writes there.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int savedDescriptor = -1;
    std::streambuf* savedSfmlBuffer = nullptr;
};

}
