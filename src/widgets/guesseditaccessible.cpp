/*
 * Answers assistive technology's questions about the entry field and carries out its edits,
 * keeping no copy of the text: what is asked or changed goes through edit() to the field. Offsets
 * count from the start of the field's whole text, and a range ends one past its last character.
 * Edits of a range alter a copy of the text and hand it back whole through the field's setText, so
 * the undo history starts afresh.
 */
#include "guesseditaccessible.h"

#include "guessedit.h"

#include <algorithm>

namespace {

// Where the cursor stands between characters, in the field's own coordinates: QLineEdit's
// cursor rectangle reaches five pixels to its left.
constexpr int CursorRectLead = 5;
// How far from the cursor the characters are measured for a point: more than the field
// shows in any font.
constexpr int MeasuredAround = 512;

} // namespace

GuessEditAccessible::GuessEditAccessible(GuessEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

GuessEdit *GuessEditAccessible::edit() const
{
    // The constructor takes nothing but a GuessEdit, so the cast holds. GuessEdit hides some of
    // QLineEdit's non-virtual methods, setText among them, which a QLineEdit pointer would bypass.
    return static_cast<GuessEdit *>(widget());
}

QString GuessEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

void GuessEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value)
        edit()->setText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State GuessEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    state.hasPopup = edit()->contextMenuPolicy() != Qt::NoContextMenu
        && edit()->contextMenuPolicy() != Qt::PreventContextMenu;
    return state;
}

void *GuessEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Each base interface has its own place within the object, so the pointer is cast to the one
    // asked for before it becomes a void pointer, which no longer knows its type.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void GuessEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + int(edit()->selectedText().size());
}

int GuessEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void GuessEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void GuessEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void GuessEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The field wants a start and a length: offsets 4 and 9 select five characters from 4.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int GuessEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void GuessEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString GuessEditAccessible::text(int startOffset, int endOffset) const
{
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int GuessEditAccessible::characterCount() const
{
    return int(edit()->text().size());
}

// Measured from the cursor, which QLineEdit places wherever it has scrolled the text.
QRect GuessEditAccessible::characterRect(int offset) const
{
    const QString all = edit()->text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QFontMetrics metrics = edit()->fontMetrics();
    const int cursor = edit()->cursorPosition();
    const QRect cursorRect = edit()->cursorArea();
    const int cursorX = cursorRect.left() + CursorRectLead;
    // The text between cursor and character is measured: with the cursor at 5, character 7 begins
    // the width of characters 5 and 6 to the right, and character 3 the width of 3 and 4 to the
    // left.
    const int x = offset >= cursor
        ? cursorX + metrics.horizontalAdvance(all.mid(cursor, offset - cursor))
        : cursorX - metrics.horizontalAdvance(all.mid(offset, cursor - offset));
    const QRect local(x, cursorRect.top(), metrics.horizontalAdvance(all.mid(offset, 1)),
                      cursorRect.height());
    return { edit()->mapToGlobal(local.topLeft()), local.size() };
}

int GuessEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const int count = characterCount();
    const int cursor = edit()->cursorPosition();
    // Every try measures text from the cursor, so the search is bounded: with the cursor at 600 of
    // 2000 characters it tries 88 to 1111, and a point elsewhere gives -1.
    for (int offset = std::max(0, cursor - MeasuredAround);
         offset < std::min(count, cursor + MeasuredAround); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

void GuessEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end goes first so that the start has the last word on scrolling; the cursor stays at
    // startIndex.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString GuessEditAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void GuessEditAccessible::deleteText(int startOffset, int endOffset)
{
    edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void GuessEditAccessible::insertText(int offset, const QString &text)
{
    edit()->setText(edit()->text().insert(offset, text));
    // The text was set anew as a whole, so the cursor is put behind the insertion: two characters
    // at 3 leave it at 5.
    edit()->setCursorPosition(offset + int(text.size()));
}

void GuessEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
}
