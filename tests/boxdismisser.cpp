/*
 * Polls every 10 ms for an active message box, records it and presses the chosen key on it. A
 * timer can do this because a modal box runs an event loop of its own, in which timers still fire
 * while the code that opened the box waits.
 */
#include "boxdismisser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

BoxDismisser::BoxDismisser(const QWidget *mainWindow, Qt::Key key)
    : m_mainWindow(mainWindow)
    , m_key(key)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &BoxDismisser::dismissOpenBox);
    m_poll.start();
}

QStringList BoxDismisser::titles() const
{
    QStringList titles;
    for (const Seen &box : seen)
        titles.append(box.title);
    return titles;
}

void BoxDismisser::dismissOpenBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // Once the box has the focus, as a player sees it: its OK shows the focus ring then.
    if (!box || !box->isVisible() || !box->isActiveWindow())
        return;
    // Recorded before the key is sent, because the key closes the box.
    seen.append({ box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                  box->textFormat(), box->windowModality(),
                  m_mainWindow && m_mainWindow->isVisible(), box->grab().toImage(),
                  box->windowHandle()->transientParent(), box->frameGeometry() });
    QTest::keyClick(box, m_key);
}
