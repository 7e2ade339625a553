/*
 * Points descriptor 2 at /dev/null and detaches SFML's error buffer, then restores both on
 * destruction.
 */
#include "platform/QuietStandardError.hpp"

#include <SFML/System/Err.hpp>

#include <cstdio>
#include <streambuf>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace loam {

QuietStandardError::QuietStandardError()
{
    // Text buffered earlier still goes to the real standard error.
    std::fflush(stderr);
    savedSfmlBuffer = sf::err().rdbuf(nullptr);
#if defined(__unix__) || defined(__APPLE__)
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    // If no copy can be kept, descriptor 2 stays as it is, since it could not be restored.
    savedDescriptor = dup(STDERR_FILENO);
    if (savedDescriptor >= 0)
        dup2(nowhere, STDERR_FILENO);
    close(nowhere);
#endif
}

QuietStandardError::~QuietStandardError()
{
    // Text buffered meanwhile must leave before the descriptor is restored, or it would show.
    std::fflush(stderr);
#if defined(__unix__) || defined(__APPLE__)
    if (savedDescriptor >= 0) {
        dup2(savedDescriptor, STDERR_FILENO);
        close(savedDescriptor);
    }
#endif
    // rdbuf also clears the bad state the null buffer left behind.
    sf::err().rdbuf(savedSfmlBuffer);
}

}
