/*
 * Connects stdout and stderr to the console of the parent process, except where a stream already
 * leads to a file or pipe.
 */
#include "platform/ParentConsole.hpp"

#include <cstdio>
#include <iostream>

#include <windows.h>

namespace loam {
namespace {

/// Whether the standard handle leads somewhere already, as to a file or a pipe.
bool redirected(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}

void ParentConsole::attach()
{
    const bool output = redirected(STD_OUTPUT_HANDLE);
    const bool errors = redirected(STD_ERROR_HANDLE);
    if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!errors)
        std::freopen("CONOUT$", "w", stderr);
    SetConsoleOutputCP(CP_UTF8);
    // Earlier writes may have put the streams into a failed state, in which they drop all further
    // output.
    std::cout.clear();
    std::cerr.clear();
}

}
