#include "guesseditaccessible.h"

#include "widgets/guessedit.h"
#include "widgets/textstretch.h"

#include <algorithm>

namespace {

// The stretch of the text around the cursor that the field lays out, and where it stands in
// the field: the field places the text wherever it has scrolled it, the cursor in sight.
// The characters beyond the stretch are out of sight and have no place.
class ShownStretch
{
public:
    explicit ShownStretch(const GuessEdit *edit)
        : m_stretch(edit->text(), edit->cursorPosition(), edit->font())
    {
        const QRect cursorRect = edit->cursorArea();
        m_top = cursorRect.top();
        m_height = cursorRect.height();
        m_shift = cursorRect.left() - m_stretch.x(edit->cursorPosition());
    }

    // The characters from start up to end that are laid out, in the field's coordinates;
    // empty where there are none.
    QRectF range(qsizetype start, qsizetype end) const
    {
        start = std::clamp(start, m_stretch.from(), m_stretch.to());
        end = std::clamp(end, m_stretch.from(), m_stretch.to());
        if (start >= end)
            return {};
        return { m_shift + m_stretch.x(start), qreal(m_top), m_stretch.x(end) - m_stretch.x(start),
                 qreal(m_height) };
    }

    // Where a character after the last would stand, one pixel wide.
    QRectF caret(qsizetype offset) const
    {
        if (offset < m_stretch.from() || offset > m_stretch.to())
            return {};
        return { m_shift + m_stretch.x(offset), qreal(m_top), 1, qreal(m_height) };
    }

    // The character under a place in the field, or -1.
    qsizetype offsetAt(const QPointF &place) const
    {
        if (place.y() < m_top || place.y() >= m_top + m_height)
            return -1;
        const qsizetype offset
            = m_stretch.positionAt(place.x() - m_shift, QTextLine::CursorOnCharacter);
        return range(offset, offset + 1).contains(place) ? offset : -1;
    }

private:
    const TextStretch m_stretch;
    qreal m_shift = 0;
    int m_top = 0;
    int m_height = 0;
};

} // namespace

GuessEditAccessible::GuessEditAccessible(GuessEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

GuessEdit *GuessEditAccessible::edit() const
{
    return static_cast<GuessEdit *>(widget());
}

int GuessEditAccessible::clamped(int offset) const
{
    return std::clamp(offset, 0, characterCount());
}

QString GuessEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

void GuessEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value)
        QAccessibleWidget::setText(t, text);
    else if (text.size() <= WrittenAtMost)
        edit()->setText(text);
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
    *endOffset = edit()->selectionEnd();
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

// A range given backwards is selected backwards, the cursor at its end.
void GuessEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int start = clamped(startOffset);
    edit()->setSelection(start, clamped(endOffset) - start);
}

int GuessEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void GuessEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(clamped(position));
}

QString GuessEditAccessible::text(int startOffset, int endOffset) const
{
    const int start = clamped(startOffset);
    const int end = clamped(endOffset);
    return start < end ? edit()->text().mid(start, end - start) : QString();
}

int GuessEditAccessible::characterCount() const
{
    return int(edit()->text().size());
}

QRect GuessEditAccessible::characterRect(int offset) const
{
    return characterPlace(offset).toAlignedRect();
}

QRectF GuessEditAccessible::characterPlace(int offset) const
{
    if (offset < 0 || offset > characterCount())
        return {};
    if (offset < characterCount())
        return rangeRect(offset, offset + 1);
    const QRectF local = ShownStretch(edit()).caret(offset);
    if (local.isEmpty())
        return {};
    return local.translated(edit()->mapToGlobal(QPointF(0, 0)));
}

QRectF GuessEditAccessible::rangeRect(int startOffset, int endOffset) const
{
    const QRectF local = ShownStretch(edit()).range(clamped(startOffset), clamped(endOffset));
    if (local.isEmpty())
        return {};
    return local.translated(edit()->mapToGlobal(QPointF(0, 0)));
}

int GuessEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return int(ShownStretch(edit()).offsetAt(edit()->mapFromGlobal(QPointF(point))));
}

void GuessEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    edit()->setCursorPosition(clamped(endIndex));
    edit()->setCursorPosition(clamped(startIndex));
}

QString GuessEditAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// A range given backwards holds nothing, as for text(): nothing is deleted.
void GuessEditAccessible::deleteText(int startOffset, int endOffset)
{
    const int start = clamped(startOffset);
    const int end = clamped(endOffset);
    if (start < end)
        edit()->setText(edit()->text().remove(start, end - start));
}

// Past the end is at the end: the field is never padded.
void GuessEditAccessible::insertText(int offset, const QString &text)
{
    if (text.isEmpty() || text.size() > WrittenAtMost)
        return;
    const QString before = edit()->text();
    const int at = clamped(offset);
    edit()->setText(QString(before).insert(at, text));
    // What came in may have got shorter on its way in; what stood after it did not.
    edit()->setCursorPosition(int(edit()->text().size() - (before.size() - at)));
}

void GuessEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (text.size() > WrittenAtMost)
        return;
    const int start = clamped(startOffset);
    const int end = std::max(start, clamped(endOffset));
    edit()->setText(edit()->text().replace(start, end - start, text));
}
