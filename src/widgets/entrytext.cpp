#include "entrytext.h"

#include "characterboundary.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

// The history keeps at least this many of the latest steps, and never twice as many: far
// more than the edits of one guess, and little enough for a round of any length.
constexpr std::size_t KeptSteps = 1000;

// How far around a position a character cluster is first looked for; twice as far each
// time the cluster reaches beyond.
constexpr qsizetype ClusterReach = 64;

// The characters QLineEdit's layout takes for word separators.
bool isWordSeparator(QChar c)
{
    constexpr char16_t separators[] = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    return std::find(std::begin(separators), std::end(separators) - 1, c.unicode())
        != std::end(separators) - 1;
}

} // namespace

qsizetype EntryText::anchor() const
{
    if (!hasSelectedText())
        return m_cursor;
    return m_cursor == m_selStart ? m_selEnd : m_selStart;
}

QString EntryText::selectedText() const
{
    if (!hasSelectedText())
        return {};
    if (m_selStart == 0 && m_selEnd == m_text.size())
        return m_text;
    return m_text.mid(m_selStart, m_selEnd - m_selStart);
}

void EntryText::setText(const QString &text)
{
    m_text = text;
    m_cursor = text.size();
    internalDeselect();
    m_history.clear();
    m_history.shrink_to_fit();
    m_undoState = 0;
    m_separator = false;
}

void EntryText::place(qsizetype cursor, qsizetype anchor)
{
    cursor = std::clamp<qsizetype>(cursor, 0, m_text.size());
    anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    if (cursor != m_cursor)
        separate();
    m_cursor = cursor;
    m_selStart = std::min(cursor, anchor);
    m_selEnd = std::max(cursor, anchor);
    if (m_selStart == m_selEnd)
        internalDeselect();
}

// The characters the change replaced, between what it left alike at the start and at the
// end, as a selection replaced by what came in.
void EntryText::changed(const QString &text, qsizetype cursor, qsizetype anchor)
{
    const qsizetype shorter = std::min(m_text.size(), text.size());
    qsizetype start = 0;
    while (start < shorter && m_text[start] == text[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && m_text[m_text.size() - 1 - end] == text[text.size() - 1 - end])
        ++end;
    separate();
    m_selStart = start;
    m_selEnd = m_text.size() - end;
    m_cursor = m_selEnd;
    removeSelectedText();
    internalInsert(text.mid(start, text.size() - end - start));
    separate();
    m_text = text;
    place(cursor, anchor);
}

void EntryText::moveCursor(qsizetype position, bool mark)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (position != m_cursor)
        separate();
    if (mark) {
        const qsizetype from = anchor();
        m_selStart = std::min(from, position);
        m_selEnd = std::max(from, position);
    } else {
        internalDeselect();
    }
    m_cursor = position;
}

// As QLineEdit sets a selection from outside: no step of the history ends there.
void EntryText::setSelection(qsizetype start, qsizetype length)
{
    if (start < 0 || start > m_text.size())
        return;
    if (length > 0) {
        m_selStart = start;
        m_selEnd = std::min(start + length, m_text.size());
        m_cursor = m_selEnd;
    } else if (length < 0) {
        m_selStart = std::max<qsizetype>(start + length, 0);
        m_selEnd = start;
        m_cursor = m_selStart;
    } else {
        internalDeselect();
        m_cursor = start;
    }
}

void EntryText::deselect()
{
    internalDeselect();
}

void EntryText::selectAll()
{
    m_selStart = m_selEnd = m_cursor = 0;
    moveCursor(m_text.size(), true);
}

void EntryText::moveToNextCharacter(bool collapse)
{
    if (collapse && hasSelectedText())
        moveCursor(m_selEnd, false);
    else
        characterForward(false);
}

void EntryText::moveToPreviousCharacter(bool collapse)
{
    if (collapse && hasSelectedText())
        moveCursor(m_selStart, false);
    else
        characterBackward(false);
}

// From the start of the word the position is in, or stands after, to its end, without the
// blanks after it.
void EntryText::selectWordAt(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    const qsizetype next = std::min(position + 1, m_text.size());
    const qsizetype start = previousWord(next);
    moveCursor(start, false);
    qsizetype end = nextWord(start);
    while (end > position && m_text[end - 1].isSpace())
        --end;
    moveCursor(end, true);
}

void EntryText::insert(const QString &inserted)
{
    removeSelectedText();
    internalInsert(inserted);
}

void EntryText::paste(const QString &pasted)
{
    if (pasted.isEmpty() && !hasSelectedText())
        return;
    separate();
    insert(pasted);
    separate();
}

// The character before the cursor, both halves of a surrogate pair together.
void EntryText::backspace()
{
    if (hasSelectedText()) {
        removeSelectedText();
        return;
    }
    if (m_cursor == 0)
        return;
    qsizetype length = 1;
    if (m_cursor > 1 && m_text[m_cursor - 1].isLowSurrogate()
        && m_text[m_cursor - 2].isHighSurrogate())
        length = 2;
    m_cursor -= length;
    internalDelete(true, length);
}

// The character cluster after the cursor.
void EntryText::del()
{
    if (hasSelectedText()) {
        removeSelectedText();
        return;
    }
    const qsizetype length = nextCharacter(m_cursor) - m_cursor;
    if (length > 0)
        internalDelete(false, length);
}

void EntryText::deleteSelected()
{
    if (!hasSelectedText())
        return;
    removeSelectedText();
    separate();
}

// Steps back until one of another kind ends a group, as QLineEdit's undo does: typing is
// undone together with the selection it replaced, a paste apart from the typing before it.
void EntryText::undo()
{
    if (!isUndoAvailable())
        return;
    internalDeselect();
    while (m_undoState > 0) {
        const Step &step = m_history[--m_undoState];
        if (step.kind == Kind::Separator)
            continue;
        undoStep(step);
        if (m_undoState == 0)
            break;
        const Kind next = m_history[m_undoState - 1].kind;
        if (next != step.kind && next < Kind::RemoveSelection
            && (step.kind < Kind::RemoveSelection || next == Kind::Separator))
            break;
    }
}

void EntryText::redo()
{
    if (!isRedoAvailable())
        return;
    internalDeselect();
    while (m_undoState < m_history.size()) {
        const Step &step = m_history[m_undoState++];
        redoStep(step);
        if (m_undoState == m_history.size())
            break;
        const Kind next = m_history[m_undoState].kind;
        if (next != step.kind && step.kind < Kind::RemoveSelection && next != Kind::Separator
            && (next < Kind::RemoveSelection || step.kind == Kind::Separator))
            break;
    }
}

// Characters put into an empty text are taken as they came, without a copy, so that a long
// paste into an empty field is held once; all of a text taken out frees it.
void EntryText::putIn(qsizetype position, const QString &characters)
{
    if (m_text.isEmpty())
        m_text = characters;
    else
        m_text.insert(position, characters);
}

void EntryText::takeOut(qsizetype position, qsizetype length)
{
    if (position == 0 && length >= m_text.size())
        m_text = QString();
    else
        m_text.remove(position, length);
}

void EntryText::undoStep(const Step &step)
{
    const qsizetype length = step.characters.size();
    switch (step.kind) {
    case Kind::Insert:
        takeOut(step.position, length);
        m_cursor = step.position;
        break;
    case Kind::SetSelection:
        m_selStart = step.selStart;
        m_selEnd = step.selEnd;
        m_cursor = step.position;
        break;
    case Kind::Remove:
    case Kind::RemoveSelection:
    case Kind::Delete:
    case Kind::DeleteSelection:
        putIn(step.position, step.characters);
        m_cursor = step.position;
        if (step.kind == Kind::Remove || step.kind == Kind::RemoveSelection)
            m_cursor += length;
        break;
    case Kind::Separator:
        break;
    }
}

void EntryText::redoStep(const Step &step)
{
    switch (step.kind) {
    case Kind::Insert:
        putIn(step.position, step.characters);
        m_cursor = step.position + step.characters.size();
        break;
    case Kind::SetSelection:
    case Kind::Separator:
        m_selStart = step.selStart;
        m_selEnd = step.selEnd;
        m_cursor = step.position;
        break;
    case Kind::Remove:
    case Kind::RemoveSelection:
    case Kind::Delete:
    case Kind::DeleteSelection:
        takeOut(step.position, step.characters.size());
        internalDeselect();
        m_cursor = step.position;
        break;
    }
}

// A separator before the step where a move or a paste asked for one, as QLineEdit puts it.
void EntryText::addStep(Step step)
{
    m_history.erase(m_history.begin() + qsizetype(m_undoState), m_history.end());
    if (m_separator && m_undoState > 0 && m_history.back().kind != Kind::Separator)
        m_history.push_back({ Kind::Separator, m_cursor, {}, m_selStart, m_selEnd });
    m_separator = false;
    if (joins(step)) {
        Step &last = m_history.back();
        if (step.kind == Kind::Remove) {
            last.characters.prepend(step.characters);
            last.position = step.position;
        } else {
            last.characters.append(step.characters);
        }
    } else {
        m_history.push_back(std::move(step));
    }
    keepLatestSteps();
    m_undoState = m_history.size();
}

// Where QLineEdit keeps a step for every character, a run of them on one place is one.
bool EntryText::joins(const Step &step) const
{
    if (m_history.empty() || m_history.back().kind != step.kind)
        return false;
    const Step &last = m_history.back();
    switch (step.kind) {
    case Kind::Insert:
        return step.position == last.position + last.characters.size();
    case Kind::Remove:
        return step.position + step.characters.size() == last.position;
    case Kind::Delete:
        return step.position == last.position;
    default:
        return false;
    }
}

// The oldest steps go, from a separator on where there is one, so that what stays undoes
// whole edits.
void EntryText::keepLatestSteps()
{
    if (m_history.size() <= 2 * KeptSteps)
        return;
    std::size_t cut = m_history.size() - KeptSteps;
    const auto separator
        = std::find_if(m_history.begin() + qsizetype(cut), m_history.end(),
                       [](const Step &step) { return step.kind == Kind::Separator; });
    if (separator != m_history.end())
        cut = std::size_t(separator - m_history.begin());
    m_history.erase(m_history.begin(), m_history.begin() + qsizetype(cut));
}

void EntryText::removeSelectedText()
{
    if (m_selStart >= m_selEnd || m_selEnd > m_text.size())
        return;
    separate();
    addStep({ Kind::SetSelection, m_cursor, {}, m_selStart, m_selEnd });
    const bool cursorInside = m_selStart <= m_cursor && m_cursor < m_selEnd;
    const qsizetype length = m_selEnd - m_selStart;
    addStep({ cursorInside ? Kind::DeleteSelection : Kind::RemoveSelection, m_selStart,
              selectedText(), -1, -1 });
    takeOut(m_selStart, length);
    if (m_cursor > m_selStart)
        m_cursor -= std::min(m_cursor, m_selEnd) - m_selStart;
    internalDeselect();
}

void EntryText::internalInsert(const QString &inserted)
{
    if (hasSelectedText())
        addStep({ Kind::SetSelection, m_cursor, {}, m_selStart, m_selEnd });
    if (inserted.isEmpty())
        return;
    addStep({ Kind::Insert, m_cursor, inserted, -1, -1 });
    putIn(m_cursor, inserted);
    m_cursor += inserted.size();
}

void EntryText::internalDelete(bool backspace, qsizetype length)
{
    if (m_cursor >= m_text.size())
        return;
    addStep({ backspace ? Kind::Remove : Kind::Delete, m_cursor, m_text.mid(m_cursor, length), -1,
              -1 });
    takeOut(m_cursor, length);
}

// The next boundary of a character cluster, found by Unicode's rules in the text around the
// position, as far around as the cluster reaches.
qsizetype EntryText::nextCharacter(qsizetype position) const
{
    const qsizetype size = m_text.size();
    if (position < 0 || position >= size)
        return position;
    for (qsizetype reach = ClusterReach;; reach *= 2) {
        const qsizetype from = atCharacter(m_text, std::max<qsizetype>(0, position - reach));
        const qsizetype to = atCharacter(m_text, std::min(size, position + reach));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                                   QStringView(m_text).sliced(from, to - from));
        finder.setPosition(position - from);
        const qsizetype found = finder.toNextBoundary();
        if (found >= 0 && (from + found < to || to == size))
            return from + found;
        if (to == size)
            return size;
    }
}

qsizetype EntryText::previousCharacter(qsizetype position) const
{
    const qsizetype size = m_text.size();
    if (position <= 0 || position > size)
        return position;
    for (qsizetype reach = ClusterReach;; reach *= 2) {
        const qsizetype from = atCharacter(m_text, std::max<qsizetype>(0, position - reach));
        const qsizetype to = atCharacter(m_text, std::min(size, position + reach));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                                   QStringView(m_text).sliced(from, to - from));
        finder.setPosition(position - from);
        const qsizetype found = finder.toPreviousBoundary();
        if (found > 0 || (found == 0 && from == 0))
            return from + found;
        if (from == 0)
            return 0;
    }
}

// QLineEdit's layout shows every control character as a blank, and takes it for one.
bool EntryText::atWhiteSpace(qsizetype position) const
{
    const QChar c = m_text[position];
    return c.unicode() < 0x20 || c.isSpace();
}

bool EntryText::atSeparator(qsizetype position) const
{
    return isWordSeparator(m_text[position]);
}

// Past the word or the run of separators, then past the blanks after it.
qsizetype EntryText::nextWord(qsizetype position) const
{
    const qsizetype size = m_text.size();
    if (position < 0 || position >= size)
        return position;
    if (atSeparator(position)) {
        ++position;
        while (position < size && atSeparator(position))
            ++position;
    } else {
        while (position < size && !atWhiteSpace(position) && !atSeparator(position))
            ++position;
    }
    while (position < size && atWhiteSpace(position))
        ++position;
    return position;
}

// Back over the blanks, then to the start of the word or the run of separators before them.
qsizetype EntryText::previousWord(qsizetype position) const
{
    if (position <= 0 || position > m_text.size())
        return position;
    while (position > 0 && atWhiteSpace(position - 1))
        --position;
    if (position > 0 && atSeparator(position - 1)) {
        --position;
        while (position > 0 && atSeparator(position - 1))
            --position;
    } else {
        while (position > 0 && !atWhiteSpace(position - 1) && !atSeparator(position - 1))
            --position;
    }
    return position;
}
