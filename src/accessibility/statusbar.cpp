/*
 * Keeps a widget as large as its window by watching the window's resize events, and hands each
 * text to the announcer inside it.
 */
#include "statusbar.h"

#include "announcer.h"

#include <QEvent>

StatusBar::StatusBar(QWidget *window)
    : QWidget(window)
    , m_announcer(new Announcer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

void StatusBar::announce(const QString &text)
{
    m_announcer->announce(text);
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Passed on unconsumed, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
