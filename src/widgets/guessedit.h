#pragma once

#include "entrytext.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>

class ShownText;

// The entry field for the guess: one line of any length. A line break that is typed,
// pasted, dropped or set becomes a blank, and a text too long to see whole is drawn only as
// far as the field can show it, so that even megabytes in the field leave the game idle.
//
// Its text, cursor, selection and history are an EntryText's, which edits as QLineEdit does
// at every length; QLineEdit is given the text it leaves to hold and, up to a length it lays
// out quickly, to draw. A longer text it holds without laying it out, and the field draws
// what can be seen of it. A paste is one step of the history at every length, where
// QLineEdit keeps a step for every character.
class GuessEdit : public QLineEdit
{
    Q_OBJECT

public:
    // A position of the text, and where the field showed it.
    struct Place
    {
        qsizetype position = -1;
        qreal x = 0;
    };

    explicit GuessEdit(const QString &text, QWidget *parent);

    // A text set from outside, as the game and assistive technology set it: the history
    // starts afresh, as QLineEdit's own. These hide QLineEdit's, which are not virtual.
    void setText(const QString &text);
    void paste();
    void undo();
    void redo();
    void copy() const;
    void cut();
    void selectAll();
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // Where the cursor stands, for assistive technology: its left edge at the cursor, as
    // tall as the line of text. For a long text, where this field draws it.
    QRect cursorArea() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool holdsLongText() const;
    void showText();
    bool editHeldText(const QString &held, const QString &text);
    void replaceHeld(qsizetype start, qsizetype length, const QString &added);
    void takeChange();
    void takePlace();
    bool editByKey(QKeyEvent *event);
    void backspace(bool word);
    void restartBlinking();
    void showCaret();
    void pasteFrom(QClipboard::Mode mode);
    void offerSelection() const;
    void deleteSelected();
    void setEchoKeepingHints(EchoMode mode);
    qsizetype positionAt(const QPointF &place);
    QRect textArea() const;
    ShownText shown() const;
    void paintLongText();

    EntryText m_text;
    bool m_showing = false;
    bool m_edited = false;
    bool m_leftToRight = false;
    // Where the cursor stood when the text was last shown, which the next showing keeps in
    // place.
    Place m_shown;
    // The cursor of a long text blinks as QLineEdit's does.
    QBasicTimer m_blink;
    bool m_caretOn = true;
    QElapsedTimer m_sinceDoubleClick;
    QPoint m_doubleClickAt;
};
