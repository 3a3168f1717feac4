#pragma once

#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <QWindow>

// Plays the player in front of real message boxes: notes each box that comes up and
// dismisses it from the keyboard, with Return unless told otherwise.
class BoxDismisser : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        int buttons;
        Qt::TextFormat format;
        Qt::WindowModality modality;
        bool mainWindowVisible;
        QImage picture;
        // What the box is transient for, and where it stands.
        const QWindow *transientParent;
        QRect frame;
    };

    explicit BoxDismisser(const QWidget *mainWindow = nullptr, Qt::Key key = Qt::Key_Return);

    QList<Seen> seen;
    QStringList titles() const;

private:
    void dismissOpenBox();

    const QWidget *m_mainWindow;
    Qt::Key m_key;
    QTimer m_poll;
};
