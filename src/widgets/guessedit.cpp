#include "guessedit.h"

#include "entrytext.h"
#include "textstretch.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

class ShownText;

namespace {

// The field's text of up to this many characters is QLineEdit's own to lay out and draw.
constexpr qsizetype LongText = 10000;
// QLineEdit's own margins around its text.
constexpr int HorizontalMargin = 2;
// QLineEdit's rectangle around the cursor reaches this far to its left.
constexpr int CursorRectLead = 5;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool hasLineBreak(const QString &text)
{
    return std::ranges::any_of(text, isLineBreak);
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

// Rewrites every line break into one blank, as a text comes in past the field's own edits,
// from an input method.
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

// What a key types, as QLineEdit takes it: not what it gives with Control alone, and
// formatting characters even then.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

// Whether Left and Right collapse a selection, as QLineEdit's do in every keyboard scheme of
// Qt's but WindowsKeyboardScheme. Qt tells the scheme only through its key bindings, and only
// that one has none for deleting to the end of the line.
bool collapsesSelection()
{
    return !QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
}

// The standard keys QLineEdit edits and moves by, each with what it does to the text; an
// edit asked of a read-only field is taken and does nothing, as in QLineEdit.
struct KeyAction
{
    QKeySequence::StandardKey key;
    bool edits;
    void (*action)(GuessEdit &, EntryText &);
};

const KeyAction *standardAction(const QKeyEvent *event)
{
    static const KeyAction keys[] = {
        { QKeySequence::Undo, true, [](GuessEdit &, EntryText &text) { text.undo(); } },
        { QKeySequence::Redo, true, [](GuessEdit &, EntryText &text) { text.redo(); } },
        { QKeySequence::SelectAll, false, [](GuessEdit &, EntryText &text) { text.selectAll(); } },
        { QKeySequence::Copy, false, [](GuessEdit &edit, EntryText &) { edit.copy(); } },
        { QKeySequence::Cut, true,
          [](GuessEdit &edit, EntryText &text) {
              if (text.hasSelectedText()) {
                  edit.copy();
                  text.del();
              }
          } },
        { QKeySequence::DeleteEndOfLine, true,
          [](GuessEdit &edit, EntryText &text) {
              text.setSelection(text.cursor(), text.text().size());
              edit.copy();
              text.del();
          } },
        { QKeySequence::MoveToStartOfLine, false,
          [](GuessEdit &, EntryText &text) { text.home(false); } },
        { QKeySequence::MoveToStartOfBlock, false,
          [](GuessEdit &, EntryText &text) { text.home(false); } },
        { QKeySequence::MoveToEndOfLine, false,
          [](GuessEdit &, EntryText &text) { text.end(false); } },
        { QKeySequence::MoveToEndOfBlock, false,
          [](GuessEdit &, EntryText &text) { text.end(false); } },
        { QKeySequence::SelectStartOfLine, false,
          [](GuessEdit &, EntryText &text) { text.home(true); } },
        { QKeySequence::SelectStartOfBlock, false,
          [](GuessEdit &, EntryText &text) { text.home(true); } },
        { QKeySequence::SelectEndOfLine, false,
          [](GuessEdit &, EntryText &text) { text.end(true); } },
        { QKeySequence::SelectEndOfBlock, false,
          [](GuessEdit &, EntryText &text) { text.end(true); } },
        { QKeySequence::MoveToNextChar, false,
          [](GuessEdit &, EntryText &text) { text.moveToNextCharacter(collapsesSelection()); } },
        { QKeySequence::SelectNextChar, false,
          [](GuessEdit &, EntryText &text) { text.characterForward(true); } },
        { QKeySequence::MoveToPreviousChar, false,
          [](GuessEdit &, EntryText &text) {
              text.moveToPreviousCharacter(collapsesSelection());
          } },
        { QKeySequence::SelectPreviousChar, false,
          [](GuessEdit &, EntryText &text) { text.characterBackward(true); } },
        { QKeySequence::MoveToNextWord, false,
          [](GuessEdit &, EntryText &text) { text.wordForward(false); } },
        { QKeySequence::MoveToPreviousWord, false,
          [](GuessEdit &, EntryText &text) { text.wordBackward(false); } },
        { QKeySequence::SelectNextWord, false,
          [](GuessEdit &, EntryText &text) { text.wordForward(true); } },
        { QKeySequence::SelectPreviousWord, false,
          [](GuessEdit &, EntryText &text) { text.wordBackward(true); } },
        { QKeySequence::Delete, true, [](GuessEdit &, EntryText &text) { text.del(); } },
        { QKeySequence::DeleteEndOfWord, true,
          [](GuessEdit &, EntryText &text) {
              if (!text.hasSelectedText())
                  text.wordForward(true);
              if (text.hasSelectedText())
                  text.del();
          } },
        { QKeySequence::DeleteStartOfWord, true,
          [](GuessEdit &, EntryText &text) {
              if (!text.hasSelectedText())
                  text.wordBackward(true);
              if (text.hasSelectedText())
                  text.del();
          } },
        { QKeySequence::DeleteCompleteLine, true,
          [](GuessEdit &edit, EntryText &text) {
              text.setSelection(0, text.text().size());
              edit.copy();
              text.del();
          } },
    };
    for (const KeyAction &key : keys) {
        if (event->matches(key.key))
            return &key;
    }
    return nullptr;
}

// The anchor of a QLineEdit's selection: the end of it away from the cursor.
qsizetype anchorOf(const QLineEdit &edit)
{
    if (!edit.hasSelectedText())
        return edit.cursorPosition();
    return edit.selectionStart() == edit.cursorPosition() ? edit.selectionEnd()
                                                          : edit.selectionStart();
}

} // namespace

// The stretch of a long text around the cursor that the field shows, laid out, and where
// it stands. It scrolls as QLineEdit scrolls its text: a place shown before stays where it
// was, unless the cursor would be out of sight, which brings it to the edge it went past,
// or the end of the text would leave the field's right part empty.
class ShownText
{
public:
    ShownText(const QString &all, qsizetype cursor, const QFont &font, const QRect &area,
              const GuessEdit::Place &shown)
        : stretch(all, cursor, font)
    {
        const QFontMetrics metrics(font);
        const int top = area.top() + ((area.height() - metrics.height() + 1) / 2);
        const qreal width = area.width();
        const qreal cursorX = stretch.x(cursor);
        qreal scroll = cursor > shown.position ? cursorX - width + 1 : cursorX;
        if (shown.position >= stretch.from() && shown.position <= stretch.to())
            scroll = stretch.x(shown.position) - (shown.x - area.left());
        const qreal used = stretch.x(stretch.to()) + 1;
        if (cursorX - scroll >= width)
            scroll = cursorX - width + 1;
        else if (cursorX - scroll < 0)
            scroll = cursorX;
        else if (stretch.to() == all.size() && used - scroll < width)
            scroll = used - width + 1;
        if (stretch.from() == 0)
            scroll = std::max<qreal>(0, scroll);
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

GuessEdit::GuessEdit(const QString &text, QWidget *parent)
    : QLineEdit(parent)
{
    // QLineEdit stops at 32767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new OneLine(this));
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = !m_showing; });
    connect(this, &QLineEdit::textChanged, this, &GuessEdit::takeChange);
    connect(this, &QLineEdit::cursorPositionChanged, this, &GuessEdit::takePlace);
    connect(this, &QLineEdit::selectionChanged, this, &GuessEdit::takePlace);
    setText(text);
}

bool GuessEdit::holdsLongText() const
{
    return m_text.text().size() > LongText;
}

// QLineEdit is given the text, cursor and selection the field's own left. A long text is
// kept from its layout before it comes in, since QLineEdit lays out what it is given to
// show; the line breaks are gone already, and QLineEdit need not look for them.
void GuessEdit::showText()
{
    if (echoMode() == QLineEdit::Normal)
        m_shown = { cursorPosition(), qreal(cursorRect().left() + CursorRectLead) };
    m_showing = true;
    const QString &text = m_text.text();
    if (text.size() > LongText)
        setEchoKeepingHints(QLineEdit::NoEcho);
    const QString held = QLineEdit::text();
    if (held.constData() != text.constData() || held.size() != text.size()) {
        const QValidator *const oneLine = validator();
        setValidator(nullptr);
        if (!editHeldText(held, text))
            QLineEdit::setText(text);
        setValidator(oneLine);
    }
    if (text.size() <= LongText)
        setEchoKeepingHints(QLineEdit::Normal);
    const qsizetype cursor = m_text.cursor();
    const qsizetype anchor = m_text.anchor();
    if (anchor != cursor)
        QLineEdit::setSelection(int(anchor), int(cursor - anchor));
    else
        setCursorPosition(int(cursor));
    m_showing = false;
    if (holdsLongText())
        m_shown = { cursor, shown().x(cursor) };
    showCaret();
    update();
}

// A short text's edit is made on QLineEdit as its own keys make it, so that assistive
// technology is told of the characters inserted and removed where they are: a screen reader
// echoes a typed or erased character from that, and a whole new text, as setText reports
// it, has it read the old text out instead. The changed span lies between the part the two
// texts begin with, which ends no later than the cursor stood before or stands after, and
// the part they end with. False where the text is to be set whole.
bool GuessEdit::editHeldText(const QString &held, const QString &text)
{
    if (isReadOnly() || echoMode() != QLineEdit::Normal || held.size() > LongText
        || text.size() > LongText)
        return false;
    if (held == text)
        return true;
    const qsizetype heldStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype bound
        = std::min({ heldStart, m_text.cursor(), m_text.anchor(), held.size(), text.size() });
    qsizetype start = 0;
    while (start < bound && held[start] == text[start])
        ++start;
    qsizetype end = 0;
    while (end < std::min(held.size(), text.size()) - start
           && held[held.size() - 1 - end] == text[text.size() - 1 - end])
        ++end;
    replaceHeld(start, held.size() - start - end, text.mid(start, text.size() - start - end));
    // QLineEdit removes a whole character by a key, which the field's text always does too;
    // should the two ever differ, the field's text is the one set.
    return QLineEdit::text() == text;
}

// The span QLineEdit holds replaced as its own keys replace it: one character before or
// after the cursor removed by Backspace or Delete, more as a selection, which what is typed
// replaces in one step.
void GuessEdit::replaceHeld(qsizetype start, qsizetype length, const QString &added)
{
    const bool selected
        = hasSelectedText() && selectionStart() == start && selectionLength() == length;
    const bool oneRemoved = added.isEmpty() && length == 1;
    const bool afterCursor = oneRemoved && cursorPosition() == start;
    if (length == 0) {
        setCursorPosition(int(start));
    } else if (!selected && oneRemoved && cursorPosition() == start + 1) {
        QLineEdit::backspace();
        return;
    } else if (!selected && !afterCursor) {
        QLineEdit::setSelection(int(start), int(length));
    }
    if (added.isEmpty())
        QLineEdit::del();
    else
        QLineEdit::insert(added);
}

ShownText GuessEdit::shown() const
{
    return { m_text.text(), m_text.cursor(), font(), textArea(), m_shown };
}

// A change QLineEdit made itself, from an input method, is one edit; a text set on it from
// outside starts the history afresh, as QLineEdit's own.
void GuessEdit::takeChange()
{
    if (m_showing)
        return;
    if (m_edited)
        m_text.changed(QLineEdit::text(), cursorPosition(), anchorOf(*this));
    else
        m_text.setText(QLineEdit::text());
    m_edited = false;
    showText();
}

void GuessEdit::takePlace()
{
    if (!m_showing)
        m_text.place(cursorPosition(), anchorOf(*this));
}

void GuessEdit::setText(const QString &text)
{
    m_text.setText(oneLine(text));
    showText();
}

// The echo mode is all there is to it; the input method hints that come with it stay as
// they were.
void GuessEdit::setEchoKeepingHints(EchoMode mode)
{
    if (echoMode() == mode)
        return;
    const Qt::InputMethodHints hints = inputMethodHints();
    setEchoMode(mode);
    setInputMethodHints(hints);
}

// What the player selects goes to the X server's primary selection, as QLineEdit offers it.
void GuessEdit::offerSelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_text.hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(m_text.selectedText(), QClipboard::Selection);
}

void GuessEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void GuessEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    m_text.paste(oneLine(QGuiApplication::clipboard()->text(mode)));
    showText();
}

void GuessEdit::undo()
{
    if (isReadOnly())
        return;
    m_text.undo();
    showText();
}

void GuessEdit::redo()
{
    if (isReadOnly())
        return;
    m_text.redo();
    showText();
}

bool GuessEdit::isUndoAvailable() const
{
    return !isReadOnly() && m_text.isUndoAvailable();
}

bool GuessEdit::isRedoAvailable() const
{
    return !isReadOnly() && m_text.isRedoAvailable();
}

void GuessEdit::copy() const
{
    if (m_text.hasSelectedText())
        QGuiApplication::clipboard()->setText(m_text.selectedText());
}

void GuessEdit::cut()
{
    if (isReadOnly() || !m_text.hasSelectedText())
        return;
    copy();
    m_text.del();
    showText();
}

void GuessEdit::selectAll()
{
    m_text.selectAll();
    showText();
}

void GuessEdit::deleteSelected()
{
    if (isReadOnly())
        return;
    m_text.deleteSelected();
    showText();
}

void GuessEdit::keyPressEvent(QKeyEvent *event)
{
    if (!editByKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    showText();
    offerSelection();
    restartBlinking();
}

// The keys QLineEdit edits and moves by, as it takes them, each done on the field's text
// instead.
bool GuessEdit::editByKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return)
        return false;
    if (event == QKeySequence::Paste) {
        const bool x11Insert = event->key() == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(x11Insert ? QClipboard::Selection : QClipboard::Clipboard);
        return true;
    }
    if (const KeyAction *key = standardAction(event)) {
        if (!key->edits || !isReadOnly())
            key->action(*this, m_text);
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (!isReadOnly())
            backspace(event->modifiers() & Qt::ControlModifier);
        return true;
    }
    if (isReadOnly() || !typesText(event))
        return false;
    m_text.insert(oneLine(event->text()));
    return true;
}

// Backspace, with Control the word before the cursor.
void GuessEdit::backspace(bool word)
{
    if (word) {
        m_text.wordBackward(true);
        m_text.del();
    } else {
        m_text.backspace();
    }
}

// QLineEdit shows its cursor again at once after a key it takes; a key that only sets the
// direction, which the field keeps left to right, has it do so.
void GuessEdit::restartBlinking()
{
    QKeyEvent leftToRight(QEvent::KeyPress, Qt::Key_Direction_L, Qt::NoModifier);
    QLineEdit::keyPressEvent(&leftToRight);
    showCaret();
}

// A long text's cursor shows at once after every change, as QLineEdit's.
void GuessEdit::showCaret()
{
    m_caretOn = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
}

void GuessEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    restartBlinking();
}

void GuessEdit::focusOutEvent(QFocusEvent *event)
{
    m_blink.stop();
    QLineEdit::focusOutEvent(event);
}

void GuessEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    m_caretOn = !m_caretOn;
    if (holdsLongText())
        update();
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

// The position between characters nearest to a place in the field, where the field draws
// them: QLineEdit's own layout for a text it draws.
qsizetype GuessEdit::positionAt(const QPointF &place)
{
    if (!holdsLongText())
        return cursorPositionAt(place.toPoint());
    return shown().offsetAt(place.x());
}

QRect GuessEdit::cursorArea() const
{
    if (!holdsLongText())
        return cursorRect().adjusted(CursorRectLead, 0, 0, 0);
    const ShownText text = shown();
    const int x = qRound(text.x(m_text.cursor()));
    return { x, int(text.origin.y()), 0, fontMetrics().height() };
}

// A click within the double-click time of a double click, and about where it was, selects
// everything, as in QLineEdit.
void GuessEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const QStyleHints *hints = QGuiApplication::styleHints();
    const bool tripleClick = m_sinceDoubleClick.isValid()
        && !m_sinceDoubleClick.hasExpired(hints->mouseDoubleClickInterval())
        && (event->position().toPoint() - m_doubleClickAt).manhattanLength()
            < hints->startDragDistance();
    if (tripleClick)
        m_text.selectAll();
    else
        m_text.moveCursor(positionAt(event->position()), event->modifiers() & Qt::ShiftModifier);
    showText();
    event->accept();
}

void GuessEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    m_text.moveCursor(positionAt(event->position()), true);
    showText();
    event->accept();
}

void GuessEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    m_text.selectWordAt(positionAt(event->position()));
    m_sinceDoubleClick.start();
    m_doubleClickAt = event->position().toPoint();
    showText();
    event->accept();
}

// The middle button pastes the primary selection where the cursor is, as one edit with
// the typing before it, as QLineEdit pastes it.
void GuessEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton) {
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()
               && !isReadOnly()) {
        m_text.deselect();
        m_text.insert(oneLine(clipboard->text(QClipboard::Selection)));
        showText();
    } else {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void GuessEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction();
    m_text.moveCursor(positionAt(event->position()), false);
    showText();
}

// A text dropped from elsewhere goes in where it is dropped, as QLineEdit takes it; the
// field starts no drags of its own.
void GuessEdit::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    m_text.moveCursor(positionAt(event->position()), false);
    event->acceptProposedAction();
    m_text.insert(oneLine(dropped));
    showText();
}

// QLineEdit's menu, each of its edits the field's own.
void GuessEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = m_text.hasSelectedText();
    const struct
    {
        const char *name;
        void (GuessEdit::*action)();
        bool enabled;
    } actions[] = {
        { "edit-undo", &GuessEdit::undo, isUndoAvailable() },
        { "edit-redo", &GuessEdit::redo, isRedoAvailable() },
        { "edit-cut", &GuessEdit::cut, editable && selected },
        { "edit-paste", &GuessEdit::paste,
          editable && !QGuiApplication::clipboard()->text().isEmpty() },
        { "edit-delete", &GuessEdit::deleteSelected, editable && selected },
        { "select-all", &GuessEdit::selectAll, !m_text.text().isEmpty() },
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
            item->setEnabled(selected);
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
        restartBlinking();
    }
    QLineEdit::showEvent(event);
}

void GuessEdit::paintEvent(QPaintEvent *event)
{
    if (!holdsLongText())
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

    const qsizetype cursor = m_text.cursor();
    const ShownText shown = this->shown();
    QList<QTextLayout::FormatRange> selections;
    if (m_text.hasSelectedText()) {
        const qsizetype from = shown.stretch.from();
        const qsizetype length = shown.stretch.to() - from;
        const qsizetype start = std::clamp<qsizetype>(m_text.selectionStart() - from, 0, length);
        const qsizetype end = std::clamp<qsizetype>(m_text.selectionEnd() - from, 0, length);
        QTextLayout::FormatRange selected;
        selected.start = int(start);
        selected.length = int(end - start);
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    shown.stretch.layout().draw(&painter, shown.origin, selections);
    if (hasFocus() && !isReadOnly() && m_caretOn)
        shown.stretch.layout().drawCursor(&painter, shown.origin,
                                          int(cursor - shown.stretch.from()),
                                          style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}
