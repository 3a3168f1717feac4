#include "canberraplayer.h"

#include "librarysymbol.h"

#include <canberra.h>

#include <cstdint>
#include <utility>

namespace {

using CreateContext = int (*)(ca_context **);
using SetDriver = int (*)(ca_context *, const char *);
using OpenContext = int (*)(ca_context *);
using DestroyContext = int (*)(ca_context *);
using ChangeProperties = int (*)(ca_context *, ...);
using Play = int (*)(ca_context *, uint32_t, ...);

} // namespace

CanberraPlayer::CanberraPlayer(QString applicationName, QString applicationId)
    : m_applicationName(std::move(applicationName))
    , m_applicationId(std::move(applicationId))
    , m_canberra(
          loadedLibrary("libcanberra.so.0",
                        { "ca_context_create", "ca_context_set_driver", "ca_context_change_props",
                          "ca_context_open", "ca_context_play", "ca_context_destroy" }))
{
}

CanberraPlayer::~CanberraPlayer()
{
    if (m_context)
        librarySymbol<DestroyContext>(m_canberra, "ca_context_destroy")(m_context);
    // The library stays loaded: its threads may outlive the context by a moment.
}

void CanberraPlayer::playBell(const QByteArray &theme)
{
    if (!m_context)
        open();
    if (!m_context)
        return;
    librarySymbol<Play>(m_canberra, "ca_context_play")(
        m_context, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_CANBERRA_XDG_THEME_NAME,
        theme.constData(), CA_PROP_EVENT_DESCRIPTION, "Bell", nullptr);
}

// Again at each sound until it opens, so that a sound server that was away, or did not
// answer in time, is heard once it is back.
void CanberraPlayer::open()
{
    const auto create = librarySymbol<CreateContext>(m_canberra, "ca_context_create");
    if (!create || create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return;
    }
    // Only the sound server: it mixes the sound in with the others and follows the user's
    // volume, where going to the sound card directly would fight over it and print errors.
    librarySymbol<SetDriver>(m_canberra, "ca_context_set_driver")(m_context, "pulse");
    const QByteArray name = m_applicationName.toUtf8();
    const QByteArray id = m_applicationId.toUtf8();
    librarySymbol<ChangeProperties>(m_canberra, "ca_context_change_props")(
        m_context, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
        id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
    if (librarySymbol<OpenContext>(m_canberra, "ca_context_open")(m_context) != CA_SUCCESS) {
        librarySymbol<DestroyContext>(m_canberra, "ca_context_destroy")(m_context);
        m_context = nullptr;
    }
}
