#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <vector>

class QTextLayout;

// The entry field for the guess: one line of any length. A line break that is typed or
// pasted becomes a blank, and a text too long to see whole is drawn only as far as the
// field can show it, so that even megabytes in the field leave the game idle.
//
// A long paste is one edit, which undo takes back whole, where QLineEdit keeps a step for
// every character; the text it leaves is not laid out beyond what the field shows, where
// QLineEdit would lay all of it out. While the field holds such a text, the field moves
// the cursor, selects, copies and draws itself.
class GuessEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit GuessEdit(const QString &text, QWidget *parent);

    // Where the cursor stands, for assistive technology: its left edge at the cursor, as
    // tall as the line of text. For a long text, where this field draws it.
    QRect cursorArea() const;

    // QLineEdit's own, for every text: these hide QLineEdit's, which are not virtual.
    void paste();
    void undo();
    void redo();
    void copy() const;
    void cut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The text with its cursor, and where a selection started.
    struct State
    {
        QString text;
        int cursor = 0;
        int anchor = 0;
    };

    bool holdsLongText() const { return echoMode() == QLineEdit::NoEcho; }
    State state() const;
    void restore(const State &state);
    void pasteFrom(QClipboard::Mode mode);
    void replaceSelection(const QString &inserted);
    void setTextUnlaidOut(const QString &text);
    void hideFromLayout();
    void showAllText();
    void offerSelection() const;
    template<typename Edit> void laidOut(Edit edit);
    void noteChange();
    bool editLongText(QKeyEvent *event);
    void moveTo(qsizetype position, bool mark);
    qsizetype boundary(qsizetype from, int direction, bool words) const;
    qsizetype offsetAt(qreal x) const;
    QRect textArea() const;
    void paintLongText();

    std::vector<State> m_undo;
    std::vector<State> m_redo;
    bool m_settingText = false;
    bool m_edited = false;
    int m_dragAnchor = -1;
    bool m_leftToRight = false;
};
