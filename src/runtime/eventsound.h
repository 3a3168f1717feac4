#pragma once

#include <QString>

struct ca_context;

// The desktop's sound for the window bell, played as desktop applications play their event
// sounds: through libcanberra and the sound server, in the user's sound theme, and not at
// all where the user has turned event sounds off. Playing returns at once. The libraries
// are loaded with the first sound, so a desktop that rings its own bell never loads them.
class EventSound
{
public:
    EventSound(QString applicationName, QString applicationId);
    ~EventSound();
    EventSound(const EventSound &) = delete;
    EventSound &operator=(const EventSound &) = delete;

    void play();

private:
    void load();
    QByteArray themeName() const;
    bool eventSoundsOn() const;

    QString m_applicationName;
    QString m_applicationId;
    bool m_loaded = false;
    void *m_canberra = nullptr;
    void *m_gio = nullptr;
    ca_context *m_context = nullptr;
    void *m_settings = nullptr; // GSettings
};
