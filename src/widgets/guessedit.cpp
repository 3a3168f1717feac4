#include "guessedit.h"

#include "characterboundary.h"
#include "textstretch.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStringBuilder>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// How far around a position the next character or word is looked for in a long text: far
// further than the field can show.
constexpr qsizetype SearchedAround = 512;
// QLineEdit's own margins around its text.
constexpr int HorizontalMargin = 2;
// QLineEdit's rectangle around the cursor reaches this far to its left.
constexpr int CursorRectLead = 5;

// The field's text of up to this many characters is QLineEdit's own to lay out and edit.
constexpr qsizetype LongText = 10000;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool hasLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

// Every line break one blank, CR+LF too; a text without any is not copied.
QString oneLine(QString text)
{
    if (!hasLineBreak(text))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : text) {
        if (isLineBreak(c))
            c = u' ';
    }
    return text;
}

// Rewrites every line break into one blank, as the text comes in.
class OneLine : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        if (!hasLineBreak(input))
            return Acceptable;
        const qsizetype before = input.size();
        input = oneLine(input);
        // What came in stands before the cursor, and each of its CR+LF became one blank.
        position = std::max(0, position - int(before - input.size()));
        return Acceptable;
    }
};

// The stretch of a long text around the cursor that the field shows, laid out, and where
// it stands: the cursor stays in sight, at the right edge once the text before it fills
// the field.
class ShownText
{
public:
    ShownText(const QString &all, qsizetype cursor, const QFont &font, const QRect &area)
        : stretch(all, cursor, font)
    {
        const QFontMetrics metrics(font);
        const int top = area.top() + (area.height() - metrics.height() + 1) / 2;
        const qreal scroll = std::max<qreal>(0, stretch.x(cursor) - area.width() + 1);
        origin = QPointF(area.left() - scroll, top);
    }

    // Where a position stands in the field.
    qreal x(qsizetype position) const { return origin.x() + stretch.x(position); }

    // The position nearest to a place in the field; the ends of the stretch for places
    // beyond it.
    qsizetype offsetAt(qreal place) const
    {
        return stretch.positionAt(place - origin.x(), QTextLine::CursorBetweenCharacters);
    }

    const TextStretch stretch;
    QPointF origin;
};

} // namespace

GuessEdit::GuessEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    // QLineEdit stops at 32767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new OneLine(this));
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(this, &QLineEdit::textChanged, this, &GuessEdit::noteChange);
}

// What the player selects goes to the X server's primary selection, which QLineEdit does
// only for a text it shows itself.
void GuessEdit::offerSelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (holdsLongText() && hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// A text set from outside, as the game sets its guess, starts the field's history afresh,
// as QLineEdit's own. A long text that an edit has shortened goes back to QLineEdit.
void GuessEdit::noteChange()
{
    if (!m_settingText && !m_edited) {
        m_undo.clear();
        m_redo.clear();
    }
    m_edited = false;
    if (holdsLongText() && text().size() <= LongText)
        showAllText();
}

GuessEdit::State GuessEdit::state() const
{
    const int cursor = cursorPosition();
    int anchor = cursor;
    if (hasSelectedText())
        anchor = selectionStart() == cursor ? selectionEnd() : selectionStart();
    return { text(), cursor, anchor };
}

void GuessEdit::restore(const State &state)
{
    setTextUnlaidOut(state.text);
    if (state.anchor == state.cursor)
        setCursorPosition(state.cursor);
    else
        setSelection(state.anchor, state.cursor - state.anchor);
}

// Without a display text QLineEdit lays nothing out; the field draws the text itself. The
// echo mode is set before the text arrives, since setting it trims a text's spare room.
void GuessEdit::setTextUnlaidOut(const QString &text)
{
    if (text.size() > LongText)
        hideFromLayout();
    m_settingText = true;
    setText(text);
    m_settingText = false;
}

// The echo mode is all there is to it; the input method hints that come with it stay as
// they were.
void GuessEdit::hideFromLayout()
{
    if (holdsLongText())
        return;
    const Qt::InputMethodHints hints = inputMethodHints();
    setEchoMode(QLineEdit::NoEcho);
    setInputMethodHints(hints);
}

void GuessEdit::showAllText()
{
    const Qt::InputMethodHints hints = inputMethodHints();
    setEchoMode(QLineEdit::Normal);
    setInputMethodHints(hints);
}

// QLineEdit's own edits, which need its layout; a long text is laid out for them, and its
// history kept.
template<typename Edit> void GuessEdit::laidOut(Edit edit)
{
    const bool wasLong = holdsLongText();
    if (wasLong)
        showAllText();
    edit();
    if (wasLong && text().size() > LongText)
        hideFromLayout();
}

// The selection, or nothing at the cursor, replaced in one edit. Where the text is replaced
// whole, the field takes the very string that came in.
void GuessEdit::replaceSelection(const QString &inserted)
{
    State before = state();
    const QStringView all(before.text);
    const int from = hasSelectedText() ? selectionStart() : before.cursor;
    const int to = hasSelectedText() ? selectionEnd() : before.cursor;
    const QString after = from == 0 && to == all.size()
        ? inserted
        : QString(all.first(from) % inserted % all.sliced(to));
    m_undo.push_back(std::move(before));
    m_redo.clear();
    const int cursor = from + int(inserted.size());
    restore({ after, cursor, cursor });
}

void GuessEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void GuessEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.size() <= LongText && !holdsLongText()) {
        if (mode == QClipboard::Clipboard) {
            QLineEdit::paste();
        } else {
            deselect();
            insert(pasted);
        }
        return;
    }
    if (!pasted.isEmpty() || hasSelectedText())
        replaceSelection(oneLine(pasted));
}

// QLineEdit's history first, which holds the edits since the field's last own one.
void GuessEdit::undo()
{
    if (isUndoAvailable()) {
        laidOut([this] { QLineEdit::undo(); });
    } else if (!m_undo.empty()) {
        m_redo.push_back(state());
        const State earlier = std::move(m_undo.back());
        m_undo.pop_back();
        restore(earlier);
    }
}

void GuessEdit::redo()
{
    if (isRedoAvailable()) {
        laidOut([this] { QLineEdit::redo(); });
    } else if (!m_redo.empty() && !isUndoAvailable()) {
        m_undo.push_back(state());
        const State later = std::move(m_redo.back());
        m_redo.pop_back();
        restore(later);
    }
}

// QLineEdit copies only a text it shows itself.
void GuessEdit::copy() const
{
    if (!holdsLongText())
        QLineEdit::copy();
    else if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void GuessEdit::cut()
{
    if (!holdsLongText()) {
        QLineEdit::cut();
    } else if (hasSelectedText() && !isReadOnly()) {
        copy();
        replaceSelection(QString());
    }
}

void GuessEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste && !isReadOnly()) {
        paste();
    } else if (event == QKeySequence::Undo && !isReadOnly()) {
        undo();
    } else if (event == QKeySequence::Redo && !isReadOnly()) {
        redo();
    } else if (!holdsLongText() || !editLongText(event)) {
        const bool wasLong = holdsLongText();
        QLineEdit::keyPressEvent(event);
        if (wasLong && event == QKeySequence::SelectAll)
            offerSelection();
        return;
    }
    event->accept();
}

// What QLineEdit does with the keys through its layout, for a long text; any removal of
// a selection is one edit, where QLineEdit keeps a step for every character removed.
bool GuessEdit::editLongText(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return true;
    }
    if (event == QKeySequence::Cut) {
        cut();
        return true;
    }
    const qsizetype cursor = cursorPosition();
    const struct
    {
        QKeySequence::StandardKey key;
        int direction;
        bool words;
        bool mark;
    } moves[] = {
        { QKeySequence::MoveToNextChar, 1, false, false },
        { QKeySequence::MoveToPreviousChar, -1, false, false },
        { QKeySequence::SelectNextChar, 1, false, true },
        { QKeySequence::SelectPreviousChar, -1, false, true },
        { QKeySequence::MoveToNextWord, 1, true, false },
        { QKeySequence::MoveToPreviousWord, -1, true, false },
        { QKeySequence::SelectNextWord, 1, true, true },
        { QKeySequence::SelectPreviousWord, -1, true, true },
    };
    for (const auto &move : moves) {
        if (event == move.key) {
            moveTo(boundary(cursor, move.direction, move.words), move.mark);
            if (move.mark)
                offerSelection();
            return true;
        }
    }
    if (isReadOnly())
        return false;
    const bool deletes = event->matches(QKeySequence::Delete)
        || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord);
    if (hasSelectedText() && (deletes || event->key() == Qt::Key_Backspace)) {
        replaceSelection(QString());
        return true;
    }
    const QString typed = event->text();
    if (hasSelectedText() && !typed.isEmpty() && typed.front().isPrint()
        && !(event->modifiers() & Qt::ControlModifier)) {
        replaceSelection(typed);
        return true;
    }
    if (deletes) {
        const int direction = event->matches(QKeySequence::DeleteStartOfWord) ? -1 : 1;
        const qsizetype other = boundary(cursor, direction, !event->matches(QKeySequence::Delete));
        if (other != cursor) {
            setSelection(int(cursor), int(other - cursor));
            del();
        }
        return true;
    }
    return false;
}

void GuessEdit::moveTo(qsizetype position, bool mark)
{
    if (!mark) {
        setCursorPosition(int(position));
        return;
    }
    const int anchor = state().anchor;
    setSelection(anchor, int(position) - anchor);
}

// The next or previous character's boundary, or word start, from a position, found in the
// text around it.
qsizetype GuessEdit::boundary(qsizetype from, int direction, bool words) const
{
    const QString all = text();
    const qsizetype start = atCharacter(all, std::max<qsizetype>(0, from - SearchedAround));
    const qsizetype end = atCharacter(all, std::min(all.size(), from + SearchedAround));
    QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                               all.mid(start, end - start));
    finder.setPosition(from - start);
    qsizetype found = -1;
    do {
        found = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
    } while (words && found > 0 && found < end - start
             && !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem));
    if (found < 0)
        return direction > 0 ? end : start;
    return start + found;
}

QRect GuessEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins())
        .adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

qsizetype GuessEdit::offsetAt(qreal x) const
{
    return ShownText(text(), cursorPosition(), font(), textArea()).offsetAt(x);
}

QRect GuessEdit::cursorArea() const
{
    if (text().size() <= LongText)
        return cursorRect().adjusted(CursorRectLead, 0, 0, 0);
    const ShownText shown(text(), cursorPosition(), font(), textArea());
    const int x = qRound(shown.x(cursorPosition()));
    return { x, int(shown.origin.y()), 0, fontMetrics().height() };
}

void GuessEdit::mousePressEvent(QMouseEvent *event)
{
    if (!holdsLongText() || event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const qsizetype position = offsetAt(event->position().x());
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    moveTo(position, mark);
    m_dragAnchor = state().anchor;
    event->accept();
}

void GuessEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!holdsLongText() || !(event->buttons() & Qt::LeftButton) || m_dragAnchor < 0) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const int position = int(offsetAt(event->position().x()));
    setSelection(m_dragAnchor, position - m_dragAnchor);
    event->accept();
}

void GuessEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!holdsLongText() || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const qsizetype position = offsetAt(event->position().x());
    const qsizetype start = boundary(position + 1, -1, true);
    const qsizetype end = boundary(position, 1, true);
    setSelection(int(start), int(end - start));
    offerSelection();
    event->accept();
}

// The middle button pastes the primary selection, a long one as one edit too.
void GuessEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragAnchor >= 0 && event->button() == Qt::LeftButton)
        offerSelection();
    m_dragAnchor = -1;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()
        && rect().contains(event->position().toPoint())) {
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// QLineEdit's menu, its undo, redo, cut, copy and paste the field's own.
void GuessEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const struct
    {
        const char *name;
        void (GuessEdit::*action)();
        bool enabled;
    } actions[] = {
        { "edit-undo", &GuessEdit::undo, editable && (isUndoAvailable() || !m_undo.empty()) },
        { "edit-redo", &GuessEdit::redo,
          editable && (isRedoAvailable() || (!m_redo.empty() && !isUndoAvailable())) },
        { "edit-cut", &GuessEdit::cut, editable && hasSelectedText() },
        { "edit-paste", &GuessEdit::paste,
          editable && !QGuiApplication::clipboard()->text().isEmpty() },
    };
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        for (const auto &action : actions) {
            if (item->objectName() == QLatin1String(action.name)) {
                item->disconnect(this);
                connect(item, &QAction::triggered, this, action.action);
                item->setEnabled(action.enabled);
            }
        }
        if (item->objectName() == QLatin1String("edit-copy")) {
            item->disconnect(this);
            connect(item, &QAction::triggered, this, &GuessEdit::copy);
            item->setEnabled(hasSelectedText());
        }
    }
    menu->popup(event->globalPos());
}

// Left to right for good: a guess is a number. Left to work out the direction itself,
// QLineEdit reads the whole text for it at every blink of the cursor. Set when first shown,
// since it lays the text out, and the game greets the player before its window appears.
void GuessEdit::showEvent(QShowEvent *event)
{
    if (!m_leftToRight) {
        m_leftToRight = true;
        QKeyEvent leftToRight(QEvent::KeyPress, Qt::Key_Direction_L, Qt::NoModifier);
        QLineEdit::keyPressEvent(&leftToRight);
    }
    QLineEdit::showEvent(event);
}

void GuessEdit::paintEvent(QPaintEvent *event)
{
    if (text().size() <= LongText)
        QLineEdit::paintEvent(event);
    else
        paintLongText();
}

// The frame as QLineEdit draws it, and of the text the stretch around the cursor that the
// field can show.
void GuessEdit::paintLongText()
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = textArea();
    painter.setClipRect(contents);

    const int cursor = cursorPosition();
    ShownText shown(text(), cursor, font(), contents);
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const qsizetype from = shown.stretch.from();
        const qsizetype length = shown.stretch.to() - from;
        const qsizetype start = std::clamp<qsizetype>(selectionStart() - from, 0, length);
        const qsizetype end = std::clamp<qsizetype>(selectionEnd() - from, 0, length);
        QTextLayout::FormatRange selected;
        selected.start = int(start);
        selected.length = int(end - start);
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    shown.stretch.layout().draw(&painter, shown.origin, selections);
    if (hasFocus() && !isReadOnly())
        shown.stretch.layout().drawCursor(&painter, shown.origin,
                                          cursor - int(shown.stretch.from()),
                                          style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}
