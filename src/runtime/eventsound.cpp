#include "eventsound.h"

#include "canberraplayer.h"
#include "desktopnames.h"
#include "desktopsettings.h"
#include "kdesettings.h"

#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr char SoundSchema[] = "org.gnome.desktop.sound";
// Plasma's sound theme since 5.25; libcanberra falls back to freedesktop's where it is
// missing.
constexpr char KdeTheme[] = "ocean";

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
}

void EventSound::play()
{
    const std::optional<QByteArray> theme = themeWhereOn();
    if (!theme)
        return;
    if (!m_queue) {
        m_queue = std::make_shared<Queue>();
        m_player
            = std::thread(&EventSound::playQueued, m_queue, m_applicationName, m_applicationId);
    }
    {
        const std::lock_guard lock(m_queue->mutex);
        // A sound already waiting stands for this one too.
        if (m_queue->waiting)
            return;
        m_queue->waiting = *theme;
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
        // The wait above ends only with a theme waiting, or to end.
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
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

bool EventSound::eventSoundsOn(const DesktopSettings &settings)
{
    return settings.boolean("event-sounds").value_or(true);
}

QByteArray EventSound::themeName(const DesktopSettings &settings)
{
    return settings.string("theme-name").value_or(QByteArrayLiteral("freedesktop"));
}

// Read on the window's thread at each sound, so that the desktop's changes to them reach
// them through the window's event loop. On KDE Plasma, as Plasma sounds an application's
// alert: its workspace's "beep" event, heard where its action holds a sound, as it does by
// default, in Plasma's sound theme. Elsewhere GNOME's settings, where they are installed.
std::optional<QByteArray> EventSound::themeWhereOn()
{
    if (onDesktop("KDE")) {
        const std::optional<QString> action = kdeNotificationSetting(
            QStringLiteral("plasma_workspace"), QStringLiteral("beep"), QStringLiteral("Action"));
        if (action && !action->split(u'|').contains(u"Sound"))
            return std::nullopt;
        return kdeSetting(QStringLiteral("kdeglobals"), QStringLiteral("Sounds"),
                          QStringLiteral("Theme"))
            .value_or(QLatin1String(KdeTheme))
            .toUtf8();
    }
    if (!m_settings)
        m_settings = std::make_unique<DesktopSettings>(SoundSchema);
    if (!eventSoundsOn(*m_settings))
        return std::nullopt;
    return themeName(*m_settings);
}
