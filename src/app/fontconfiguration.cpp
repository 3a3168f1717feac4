#include "fontconfiguration.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace {

// fontconfig adds cache folders of its own, with a warning, to a configuration that names
// none; such a configuration stays fontconfig's to complete.
bool namesCacheFolders(FcConfig *config)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    const bool any = folders && FcStrListNext(folders);
    FcStrListDone(folders);
    return any;
}

} // namespace

void loadFontConfiguration()
{
    // fontconfig reads FC_DEBUG only where it loads the configuration itself.
    if (std::getenv("FC_DEBUG"))
        return;
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && namesCacheFolders(config)
        && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
}
