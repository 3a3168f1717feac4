#include "desktopsettings.h"

#include "librarysymbol.h"

namespace {

// GIO's objects as plain pointers, so that building needs no GLib headers.
using DefaultSchemaSource = void *(*)();
using LookUpSchema = void *(*)(void *, const char *, int);
using HasKey = int (*)(void *, const char *);
using GetKey = void *(*)(void *, const char *);
using KeyType = const void *(*)(void *);
using TypesEqual = int (*)(const void *, const void *);
using UnrefKey = void (*)(void *);
using UnrefSchema = void (*)(void *);
using NewSettings = void *(*)(void *, void *, const char *);
using GetBoolean = int (*)(void *, const char *);
using GetString = char *(*)(void *, const char *);
using Free = void (*)(void *);
using UnrefObject = void (*)(void *);

} // namespace

DesktopSettings::DesktopSettings(const char *schema)
    : m_gio(dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL))
{
    const auto source
        = librarySymbol<DefaultSchemaSource>(m_gio, "g_settings_schema_source_get_default");
    void *installed = source ? source() : nullptr;
    if (!installed)
        return;
    m_schema = librarySymbol<LookUpSchema>(m_gio, "g_settings_schema_source_lookup")(installed,
                                                                                     schema, 1);
    if (m_schema)
        m_settings
            = librarySymbol<NewSettings>(m_gio, "g_settings_new_full")(m_schema, nullptr, nullptr);
}

DesktopSettings::~DesktopSettings()
{
    if (m_settings)
        librarySymbol<UnrefObject>(m_gio, "g_object_unref")(m_settings);
    if (m_schema)
        librarySymbol<UnrefSchema>(m_gio, "g_settings_schema_unref")(m_schema);
}

// A key of another type than asked for reads as missing too: GSettings would answer it with
// a critical warning and a value of nothing.
bool DesktopSettings::hasKey(const char *key, const char *type) const
{
    if (!m_settings || !librarySymbol<HasKey>(m_gio, "g_settings_schema_has_key")(m_schema, key))
        return false;
    void *found = librarySymbol<GetKey>(m_gio, "g_settings_schema_get_key")(m_schema, key);
    const void *held = librarySymbol<KeyType>(m_gio, "g_settings_schema_key_get_value_type")(found);
    // A GVariantType is its type string.
    const bool asked = librarySymbol<TypesEqual>(m_gio, "g_variant_type_equal")(held, type) != 0;
    librarySymbol<UnrefKey>(m_gio, "g_settings_schema_key_unref")(found);
    return asked;
}

std::optional<bool> DesktopSettings::boolean(const char *key) const
{
    if (!hasKey(key, "b"))
        return std::nullopt;
    return librarySymbol<GetBoolean>(m_gio, "g_settings_get_boolean")(m_settings, key) != 0;
}

std::optional<QByteArray> DesktopSettings::string(const char *key) const
{
    if (!hasKey(key, "s"))
        return std::nullopt;
    char *value = librarySymbol<GetString>(m_gio, "g_settings_get_string")(m_settings, key);
    QByteArray read(value);
    librarySymbol<Free>(m_gio, "g_free")(value);
    return read;
}
