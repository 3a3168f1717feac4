#pragma once

#include <QObject>

#include <functional>

class QWindow;

// Calls a function once, when the first of the windows it is told of is exposed: on the
// screen and drawn for the first time. Watching an object that is no window itself, such as
// the application, it is told of every window; which ones count is for the caller to say.
// It stops watching then; it is a child of what it watches.
class FirstExposure : public QObject
{
public:
    FirstExposure(QObject *watched, std::function<bool(const QWindow *)> counts,
                  std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *m_watched;
    std::function<bool(const QWindow *)> m_counts;
    std::function<void()> m_then;
};
