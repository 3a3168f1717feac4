#include "eventsound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <utility>

namespace {

constexpr char SoundSchema[] = "org.gnome.desktop.sound";

template<typename Function> Function symbol(void *library, const char *name)
{
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

using CreateContext = int (*)(ca_context **);
using SetDriver = int (*)(ca_context *, const char *);
using OpenContext = int (*)(ca_context *);
using DestroyContext = int (*)(ca_context *);
using ChangeProperties = int (*)(ca_context *, ...);
using Play = int (*)(ca_context *, uint32_t, ...);

// The few GSettings calls the sound needs, from GIO, with its objects as plain pointers so
// that building needs no GLib headers.
using DefaultSchemaSource = void *(*)();
using LookUpSchema = void *(*)(void *, const char *, int);
using UnrefSchema = void (*)(void *);
using NewSettings = void *(*)(void *, void *, const char *);
using GetBoolean = int (*)(void *, const char *);
using GetString = char *(*)(void *, const char *);
using Free = void (*)(void *);
using UnrefObject = void (*)(void *);

} // namespace

EventSound::EventSound(QString applicationName, QString applicationId)
    : m_applicationName(std::move(applicationName))
    , m_applicationId(std::move(applicationId))
{
}

EventSound::~EventSound()
{
    if (m_context)
        symbol<DestroyContext>(m_canberra, "ca_context_destroy")(m_context);
    if (m_settings)
        symbol<UnrefObject>(m_gio, "g_object_unref")(m_settings);
    // The libraries stay loaded: their threads may outlive the context by a moment.
}

void EventSound::play()
{
    if (!m_loaded)
        load();
    if (!m_context || !eventSoundsOn())
        return;
    const QByteArray theme = themeName();
    symbol<Play>(m_canberra, "ca_context_play")(
        m_context, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_CANBERRA_XDG_THEME_NAME,
        theme.constData(), CA_PROP_EVENT_DESCRIPTION, "Bell", nullptr);
}

// Once; where a library or the sound server is missing, the sound stays silent.
void EventSound::load()
{
    m_loaded = true;
    m_gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (const auto source
        = symbol<DefaultSchemaSource>(m_gio, "g_settings_schema_source_get_default")) {
        // g_settings_new() would abort where the desktop's schemas are not installed.
        if (void *schema = symbol<LookUpSchema>(m_gio, "g_settings_schema_source_lookup")(
                source(), SoundSchema, 1)) {
            m_settings
                = symbol<NewSettings>(m_gio, "g_settings_new_full")(schema, nullptr, nullptr);
            symbol<UnrefSchema>(m_gio, "g_settings_schema_unref")(schema);
        }
    }

    m_canberra = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
    const auto create = symbol<CreateContext>(m_canberra, "ca_context_create");
    if (!create || create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return;
    }
    // Only the sound server: it mixes the sound in with the others and follows the user's
    // volume, where going to the sound card directly would fight over it and print errors.
    symbol<SetDriver>(m_canberra, "ca_context_set_driver")(m_context, "pulse");
    symbol<ChangeProperties>(m_canberra, "ca_context_change_props")(
        m_context, CA_PROP_APPLICATION_NAME, m_applicationName.toUtf8().constData(),
        CA_PROP_APPLICATION_ID, m_applicationId.toUtf8().constData(), CA_PROP_APPLICATION_ICON_NAME,
        m_applicationId.toUtf8().constData(), nullptr);
    if (symbol<OpenContext>(m_canberra, "ca_context_open")(m_context) != CA_SUCCESS) {
        symbol<DestroyContext>(m_canberra, "ca_context_destroy")(m_context);
        m_context = nullptr;
    }
}

bool EventSound::eventSoundsOn() const
{
    return !m_settings
        || symbol<GetBoolean>(m_gio, "g_settings_get_boolean")(m_settings, "event-sounds");
}

QByteArray EventSound::themeName() const
{
    if (!m_settings)
        return QByteArrayLiteral("freedesktop");
    char *name = symbol<GetString>(m_gio, "g_settings_get_string")(m_settings, "theme-name");
    QByteArray theme(name);
    symbol<Free>(m_gio, "g_free")(name);
    return theme;
}
