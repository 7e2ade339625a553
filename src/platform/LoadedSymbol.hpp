#pragma once

#include <dlfcn.h>

namespace loam {

/// The function of that name in a library the process has loaded already, or null. libX11 and
/// libXrandr come with SFML's window module, so the game finds their functions without linking
/// them itself.
template <typename Function>
Function* loadedSymbol(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

}
