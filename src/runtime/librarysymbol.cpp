/*
 * Opens a library and hands out its handle only once dlsym has found every listed function.
 */
#include "librarysymbol.h"

#include "log/trefomatlog.h"

#include <algorithm>
#include <dlfcn.h>
#include <initializer_list>

void *loadedLibrary(const char *name, std::initializer_list<const char *> functions)
{
    void *library = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        // Reading dlerror clears it, so one call serves both the test and the text.
        const char *why = dlerror();
        qCDebug(lcTrefomat, "%s is not loaded (%s); what it serves is left out", name,
                why ? why : "no reason given");
        return nullptr;
    }
    const auto *const missing = std::ranges::find_if(
        functions, [library](const char *function) { return dlsym(library, function) == nullptr; });
    // An empty list also ends here, with the handle left open for the caller.
    if (missing == functions.end())
        return library;
    qCDebug(lcTrefomat, "%s has no %s; what it serves is left out", name, *missing);
    dlclose(library);
    return nullptr;
}
