/*
 * Takes the second field of /proc/self/statm, a page count, and scales it by the page size.
 */
#include "ResidentMemory.hpp"

#include <fstream>

#include <unistd.h>

namespace loam::bench {

double ResidentMemory::megabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}
