#pragma once

#include <QLineEdit>

class QStyleOptionFrame;

// The entry field for the guess: one line of any length. A line break that is typed or
// pasted becomes a blank, and a text too long to see whole is drawn only as far as the
// field can show it, so that even megabytes in the field leave the game idle.
class GuessEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit GuessEdit(const QString &text, QWidget *parent);

    // Where the cursor stands, for assistive technology: its left edge at the cursor, as
    // tall as the line of text. For a long text, where this field draws it.
    QRect cursorArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void paintLongText();
    QRect longTextContents(const QStyleOptionFrame &panel) const;
    int longTextTop(const QRect &contents) const;

    bool m_leftToRight = false;
};
