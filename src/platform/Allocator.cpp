#include "platform/Allocator.hpp"

#include <cstdlib>

// __GLIBC__ is known once a header of the C library is in.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace loam {

void Allocator::releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}
