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

    // Said at once, before any focus move the event at hand brings about: a screen reader
    // speaks the text whole, then where the focus went.
    void announce(const QString &text);
};
