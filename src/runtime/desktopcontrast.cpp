#include "desktopcontrast.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <dlfcn.h>

namespace {

constexpr char Schema[] = "org.gnome.desktop.a11y.interface";
constexpr char Key[] = "high-contrast";

// The GSettings calls, from GIO, with its objects as plain pointers so that building needs
// no GLib headers.
using DefaultSchemaSource = void *(*)();
using LookUpSchema = void *(*)(void *, const char *, int);
using HasKey = int (*)(void *, const char *);
using UnrefSchema = void (*)(void *);
using NewSettings = void *(*)(void *, void *, const char *);
using GetBoolean = int (*)(void *, const char *);
using UnrefObject = void (*)(void *);

template<typename Function> Function symbol(void *library, const char *name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

bool onGnome()
{
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    return desktops.contains("gnome");
}

} // namespace

bool desktopAsksForHighContrast()
{
    if (!onGnome())
        return false;
    // Stays loaded: GIO cannot be unloaded once its types are registered.
    void *gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!gio)
        return false;
    // g_settings_new() would abort where the schema is not installed, and reading a key
    // the installed schema lacks would too.
    void *source = symbol<DefaultSchemaSource>(gio, "g_settings_schema_source_get_default")();
    void *schema = source
        ? symbol<LookUpSchema>(gio, "g_settings_schema_source_lookup")(source, Schema, 1)
        : nullptr;
    if (!schema)
        return false;
    bool asks = false;
    if (symbol<HasKey>(gio, "g_settings_schema_has_key")(schema, Key)) {
        void *settings = symbol<NewSettings>(gio, "g_settings_new_full")(schema, nullptr, nullptr);
        asks = symbol<GetBoolean>(gio, "g_settings_get_boolean")(settings, Key) != 0;
        symbol<UnrefObject>(gio, "g_object_unref")(settings);
    }
    symbol<UnrefSchema>(gio, "g_settings_schema_unref")(schema);
    return asks;
}
