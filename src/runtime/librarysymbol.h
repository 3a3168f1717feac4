#pragma once

#include <dlfcn.h>

// A function of a library loaded at run time, so that building needs none of its headers or
// links; none where the library or the function is missing.
template<typename Function> Function librarySymbol(void *library, const char *name)
{
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}
