#pragma once

#include <QWidget>

// Says a text to a screen reader without being seen: an element with the notification
// role, shown anew with every text, which is what makes Orca speak it. It takes no room,
// draws nothing and takes no focus.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    // Said after the event at hand is done with, so that a focus move it brings about is
    // read first and does not cut the text off.
    void announce(const QString &text);

private:
    void showAnew();

    QString m_text;
};
