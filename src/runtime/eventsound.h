#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <thread>

class DesktopSettings;

// The desktop's sound for the window bell, played as desktop applications play their event
// sounds: through libcanberra and the sound server, in the user's sound theme, and not at
// all where the user has turned event sounds off, as the desktop in use says it. Playing returns at
// once: the sound server is spoken to on a thread of the sound's own, so one that is slow or hung
// never holds the window, and while a sound waits for it any other is dropped rather than piled up.
// The libraries are loaded, and the thread started, with the first sound, so a desktop that rings
// its own bell never loads them.
class EventSound
{
public:
    EventSound(QString applicationName, QString applicationId);
    ~EventSound();
    EventSound(const EventSound &) = delete;
    EventSound &operator=(const EventSound &) = delete;

    void play();

    // What the user's sound settings say, and what holds where they say nothing.
    static bool eventSoundsOn(const DesktopSettings &settings);
    static QByteArray themeName(const DesktopSettings &settings);

private:
    struct Queue;
    static void playQueued(const std::shared_ptr<Queue> &queue, const QString &applicationName,
                           const QString &applicationId);
    // The sound theme to play the sound in; none where the desktop has turned the sound
    // off.
    std::optional<QByteArray> themeWhereOn();

    QString m_applicationName;
    QString m_applicationId;
    std::unique_ptr<DesktopSettings> m_settings;
    std::shared_ptr<Queue> m_queue;
    std::thread m_player;
};
