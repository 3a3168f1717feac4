#pragma once

#include <QWidget>

class Announcer;

// What assistive technology takes for the window's status bar, with the announcer inside
// it: a screen reader then speaks each announcement without a role word, and reads the
// labels inside back when asked for the status bar. It covers its window whole and draws
// nothing, so that a label put into it keeps its place and its look, and it takes neither
// the mouse nor the focus.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *window);

    void announce(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Announcer *const m_announcer;
};
