/*
 * Filters the watched object's events until an exposed window counts, then unhooks itself and runs
 * the callback.
 */
#include "firstexposure.h"

#include <QEvent>
#include <QWindow>

#include <functional>
#include <utility>

FirstExposure::FirstExposure(QObject *watched, std::function<bool(const QWindow *)> counts,
                             std::function<void()> then)
    : QObject(watched)
    , m_watched(watched)
    , m_counts(std::move(counts))
    , m_then(std::move(then))
{
    watched->installEventFilter(this);
}

bool FirstExposure::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Expose || !watched->isWindowType())
        return false;
    const auto *window = static_cast<const QWindow *>(watched);
    // Hiding a window sends an expose event too.
    if (!window->isExposed() || !m_counts(window))
        return false;
    // Removed before the call, so that events raised within it cannot start it again.
    m_watched->removeEventFilter(this);
    m_then();
    return false;
}
