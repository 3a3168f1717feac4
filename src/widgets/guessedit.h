#pragma once

#include <QLineEdit>

// The entry field for the guess: one line of any length. A line break that is typed or
// pasted becomes a blank, and a text too long to see whole is drawn only as far as the
// field can show it, so that even megabytes in the field leave the game idle.
class GuessEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit GuessEdit(const QString &text, QWidget *parent);

    // QLineEdit's rectangle around the cursor, for assistive technology.
    QRect cursorArea() const { return cursorRect(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void paintLongText();

    bool m_leftToRight = false;
};
