/*
 * Reads one GSettings schema through GIO functions looked up by name at run time. The constructor
 * finds the schema and makes a settings object from it, and a step that fails leaves the pointers
 * after it null. Both readers go through hasKey first, so GIO's getters are called only for a key
 * that exists with the type they expect. The function types must match GIO's C signatures, since
 * nothing checks the casts.
 */
#include "desktopsettings.h"

#include "librarysymbol.h"
#include "log/trefomatlog.h"

#include <optional>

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
    : m_schemaName(schema)
    , m_gio(loadedLibrary(
          "libgio-2.0.so.0",
          { "g_settings_schema_source_get_default", "g_settings_schema_source_lookup",
            "g_settings_schema_has_key", "g_settings_schema_get_key",
            "g_settings_schema_key_get_value_type", "g_variant_type_equal",
            "g_settings_schema_key_unref", "g_settings_schema_unref", "g_settings_new_full",
            "g_settings_get_boolean", "g_settings_get_string", "g_free", "g_object_unref" }))
{
    const auto source
        = librarySymbol<DefaultSchemaSource>(m_gio, "g_settings_schema_source_get_default");
    void *installed = source ? source() : nullptr;
    // The default source is null where no schemas are installed at all. The 1 extends the lookup
    // to the parent sources, such as those of further data directories.
    if (installed)
        m_schema = librarySymbol<LookUpSchema>(m_gio, "g_settings_schema_source_lookup")(installed,
                                                                                         schema, 1);
    // The null backend and path mean the default backend and the schema's own path, so the schema
    // must be one with a fixed path.
    if (m_schema)
        m_settings
            = librarySymbol<NewSettings>(m_gio, "g_settings_new_full")(m_schema, nullptr, nullptr);
    else if (m_gio)
        qCDebug(lcTrefomat, "No schema %s is installed; its settings read as unset", schema);
}

// Releases the two references the constructor took; the default schema source is only borrowed
// from GIO.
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
    // Settings are made only from a schema that was found, so this covers m_schema too.
    if (!m_settings)
        return false;
    // Must come before the key is fetched, as GIO treats fetching a missing key as a fatal error.
    if (!librarySymbol<HasKey>(m_gio, "g_settings_schema_has_key")(m_schema, key)) {
        qCDebug(lcTrefomat, "The schema %s has no key %s; it reads as unset",
                m_schemaName.constData(), key);
        return false;
    }
    void *found = librarySymbol<GetKey>(m_gio, "g_settings_schema_get_key")(m_schema, key);
    // The type belongs to the key, so it is compared before the key is released.
    const void *held = librarySymbol<KeyType>(m_gio, "g_settings_schema_key_get_value_type")(found);
    // A GVariantType is its type string.
    const bool asked = librarySymbol<TypesEqual>(m_gio, "g_variant_type_equal")(held, type) != 0;
    librarySymbol<UnrefKey>(m_gio, "g_settings_schema_key_unref")(found);
    if (!asked)
        qCDebug(lcTrefomat, "The key %s of the schema %s is not of type %s; it reads as unset", key,
                m_schemaName.constData(), type);
    return asked;
}

std::optional<bool> DesktopSettings::boolean(const char *key) const
{
    if (!hasKey(key, "b"))
        return std::nullopt;
    // A stored false is returned as a value, distinct from nullopt: eventSoundsOn turns only the
    // latter into true.
    return librarySymbol<GetBoolean>(m_gio, "g_settings_get_boolean")(m_settings, key) != 0;
}

std::optional<QByteArray> DesktopSettings::string(const char *key) const
{
    if (!hasKey(key, "s"))
        return std::nullopt;
    // The caller owns this string, so it is copied and then freed with GLib's own g_free.
    char *value = librarySymbol<GetString>(m_gio, "g_settings_get_string")(m_settings, key);
    QByteArray read(value);
    librarySymbol<Free>(m_gio, "g_free")(value);
    return read;
}
