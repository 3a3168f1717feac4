#include "eventsound.h"

#include "canberraplayer.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr char SoundSchema[] = "org.gnome.desktop.sound";

template<typename Function> Function symbol(void *library, const char *name)
{
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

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

// What the window's thread hands the player's: the sound theme of the one sound that waits,
// if any, and whether the player is to end. Shared, so that a player left waiting on a hung
// sound server when the game ends still has it.
struct EventSound::Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<QByteArray> waiting;
    bool playing = false;
    bool ending = false;
    bool abandoned = false;
};

EventSound::EventSound(QString applicationName, QString applicationId)
    : m_applicationName(std::move(applicationName))
    , m_applicationId(std::move(applicationId))
{
}

EventSound::~EventSound()
{
    if (m_player.joinable()) {
        bool playing = false;
        {
            const std::lock_guard lock(m_queue->mutex);
            m_queue->ending = true;
            playing = m_queue->playing;
            m_queue->abandoned = playing;
        }
        m_queue->changed.notify_one();
        // A sound server that hangs must not hold the game's end either.
        if (playing)
            m_player.detach();
        else
            m_player.join();
    }
    if (m_settings)
        symbol<UnrefObject>(m_gio, "g_object_unref")(m_settings);
    // GIO stays loaded: its threads may outlive the settings by a moment.
}

void EventSound::play()
{
    if (!m_loaded)
        loadSettings();
    if (!eventSoundsOn())
        return;
    if (!m_queue) {
        m_queue = std::make_shared<Queue>();
        m_player
            = std::thread(&EventSound::playQueued, m_queue, m_applicationName, m_applicationId);
    }
    QByteArray theme = themeName();
    {
        const std::lock_guard lock(m_queue->mutex);
        // A sound already waiting stands for this one too.
        if (m_queue->waiting)
            return;
        m_queue->waiting = std::move(theme);
    }
    m_queue->changed.notify_one();
}

void EventSound::playQueued(const std::shared_ptr<Queue> &queue, const QString &applicationName,
                            const QString &applicationId)
{
    auto player = std::make_unique<CanberraPlayer>(applicationName, applicationId);
    std::unique_lock lock(queue->mutex);
    while (true) {
        queue->changed.wait(lock, [&queue] { return queue->waiting || queue->ending; });
        if (queue->ending)
            break;
        const QByteArray theme = *std::exchange(queue->waiting, std::nullopt);
        queue->playing = true;
        lock.unlock();
        player->playBell(theme);
        lock.lock();
        queue->playing = false;
    }
    // Left behind while the process ends, the player lets the sound server's connection be
    // rather than tear it down beside the process's own end.
    if (queue->abandoned)
        static_cast<void>(player.release());
}

// Once, on the window's thread: the settings are read there at each sound, and the desktop's
// changes to them reach it through the window's event loop.
void EventSound::loadSettings()
{
    m_loaded = true;
    m_gio = dlopen("libgio-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    const auto source = symbol<DefaultSchemaSource>(m_gio, "g_settings_schema_source_get_default");
    if (!source)
        return;
    // g_settings_new() would abort where the desktop's schemas are not installed.
    if (void *schema = symbol<LookUpSchema>(m_gio, "g_settings_schema_source_lookup")(
            source(), SoundSchema, 1)) {
        m_settings = symbol<NewSettings>(m_gio, "g_settings_new_full")(schema, nullptr, nullptr);
        symbol<UnrefSchema>(m_gio, "g_settings_schema_unref")(schema);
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
