#pragma once

#include <QString>

#include <vector>

// The entry field's text with its cursor and selection, and the history of its edits: what
// QLineEdit keeps of its text, for a text of any length. Every edit and move does to the
// text, cursor, selection and history what QLineEdit's does, steps of undo grouped as
// QLineEdit groups them, but without laying the text out: characters and words are found in
// the text itself, so that a move or an edit costs the same near the start of ten million
// characters as near the end of ten. A run of steps of one kind is kept as one, the text it
// inserted or removed in one string, where QLineEdit keeps a step for every character, and
// only the latest steps are kept, so that a long round's typing does not pile up.
class EntryText
{
public:
    const QString &text() const { return m_text; }
    qsizetype cursor() const { return m_cursor; }
    bool hasSelectedText() const { return !m_text.isEmpty() && m_selEnd > m_selStart; }
    // The selection's ends, both the cursor where nothing is selected.
    qsizetype selectionStart() const { return hasSelectedText() ? m_selStart : m_cursor; }
    qsizetype selectionEnd() const { return hasSelectedText() ? m_selEnd : m_cursor; }
    // Where a selection started: the end of it away from the cursor.
    qsizetype anchor() const;
    QString selectedText() const;

    // A text from outside, as QLineEdit's setText: the cursor at its end, the history afresh.
    void setText(const QString &text);
    // The cursor and selection as something outside the field set them.
    void place(qsizetype cursor, qsizetype anchor);
    // A change the field's own QLineEdit made, kept as one step: the text it left, the
    // cursor and the selection.
    void changed(const QString &text, qsizetype cursor, qsizetype anchor);

    void moveCursor(qsizetype position, bool mark);
    void setSelection(qsizetype start, qsizetype length);
    void deselect();
    void selectAll();
    void home(bool mark) { moveCursor(0, mark); }
    void end(bool mark) { moveCursor(m_text.size(), mark); }
    // Left and Right: where the desktop's keys have it, a selection collapses to its end on
    // that side; elsewhere the cursor moves from where it is, as the selection goes.
    void moveToNextCharacter(bool collapse);
    void moveToPreviousCharacter(bool collapse);
    void characterForward(bool mark) { moveCursor(nextCharacter(m_cursor), mark); }
    void characterBackward(bool mark) { moveCursor(previousCharacter(m_cursor), mark); }
    void wordForward(bool mark) { moveCursor(nextWord(m_cursor), mark); }
    void wordBackward(bool mark) { moveCursor(previousWord(m_cursor), mark); }
    // The word at a position selected, as a double click selects it.
    void selectWordAt(qsizetype position);

    void insert(const QString &inserted);
    // A paste is a step of its own, apart from what was typed before and after.
    void paste(const QString &pasted);
    void backspace();
    void del();
    // The selection removed as a step of its own, as the context menu's Delete removes it.
    void deleteSelected();

    bool isUndoAvailable() const { return m_undoState > 0; }
    bool isRedoAvailable() const { return m_undoState < m_history.size(); }
    void undo();
    void redo();

    // The boundaries QLineEdit's layout gives the cursor keys: of the character cluster,
    // and of the words, which blanks and punctuation part.
    qsizetype nextCharacter(qsizetype position) const;
    qsizetype previousCharacter(qsizetype position) const;
    qsizetype nextWord(qsizetype position) const;
    qsizetype previousWord(qsizetype position) const;

    // How many steps the history holds, undone ones too.
    qsizetype historySize() const { return qsizetype(m_history.size()); }

private:
    // In QLineEdit's order, which its grouping of steps compares.
    enum class Kind : unsigned char {
        Separator,
        Insert,
        Remove,
        Delete,
        RemoveSelection,
        DeleteSelection,
        SetSelection,
    };
    struct Step
    {
        Kind kind;
        // Where the characters stand; for a selection or separator, the cursor.
        qsizetype position;
        QString characters;
        qsizetype selStart;
        qsizetype selEnd;
    };

    void separate() { m_separator = true; }
    void addStep(Step step);
    void keepLatestSteps();
    bool joins(const Step &step) const;
    void removeSelectedText();
    void internalInsert(const QString &inserted);
    void internalDelete(bool backspace, qsizetype length);
    void internalDeselect() { m_selStart = m_selEnd = 0; }
    void putIn(qsizetype position, const QString &characters);
    void takeOut(qsizetype position, qsizetype length);
    void undoStep(const Step &step);
    void redoStep(const Step &step);
    bool atSeparator(qsizetype position) const;
    bool atWhiteSpace(qsizetype position) const;

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_selStart = 0;
    qsizetype m_selEnd = 0;
    std::vector<Step> m_history;
    std::size_t m_undoState = 0;
    bool m_separator = false;
};
