#pragma once

#include <QByteArray>
#include <QString>

struct ca_context;

// libcanberra's context on the sound server. Each call may wait as long as the sound server
// takes to answer, so the event sound makes and plays it on a thread of its own.
class CanberraPlayer
{
public:
    CanberraPlayer(QString applicationName, QString applicationId);
    ~CanberraPlayer();
    CanberraPlayer(const CanberraPlayer &) = delete;
    CanberraPlayer &operator=(const CanberraPlayer &) = delete;

    // The window bell of the sound theme; where the library or the sound server is missing,
    // nothing.
    void playBell(const QByteArray &theme);

private:
    void open();

    QString m_applicationName;
    QString m_applicationId;
    void *m_canberra = nullptr;
    ca_context *m_context = nullptr;
};
