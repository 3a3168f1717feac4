#pragma once

#include <dlfcn.h>

#include <initializer_list>

// A library loaded at run time, so that building needs none of its headers or links, with
// every function named; none, with a word in the log, where it is not installed or lacks
// one of them. A function looked up later in a library so loaded is there.
void *loadedLibrary(const char *name, std::initializer_list<const char *> functions);

// A function of a library loaded at run time; none where the library is missing.
template<typename Function> Function librarySymbol(void *library, const char *name)
{
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}
