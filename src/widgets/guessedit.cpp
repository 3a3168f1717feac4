#include "guessedit.h"

#include "characterboundary.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// Beyond this many characters Qt would lay out and draw the whole text at every repaint,
// the cursor's blink included; the field shows a few characters of it at a time.
constexpr qsizetype LongText = 10000;
// How much of a long text is drawn on each side of the cursor: far more than the field
// can show in any font.
constexpr qsizetype ShownAround = 512;
// QLineEdit's own margins around its text.
constexpr int HorizontalMargin = 2;
// QLineEdit's rectangle around the cursor reaches this far to its left.
constexpr int CursorRectLead = 5;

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
        input.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar &c : input) {
            if (isLineBreak(c))
                c = u' ';
        }
        // What came in stands before the cursor, and each of its CR+LF became one blank.
        position = std::max(0, position - int(before - input.size()));
        return Acceptable;
    }

private:
    static bool isLineBreak(QChar c)
    {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    }

    static bool hasLineBreak(const QString &text)
    {
        return std::any_of(text.begin(), text.end(), isLineBreak);
    }
};

} // namespace

GuessEdit::GuessEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    // QLineEdit stops at 32767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new OneLine(this));
}

// Left to right for good: a guess is a number. Left to work out the direction itself,
// QLineEdit reads the whole text for it at every blink of the cursor. Set when first shown,
// since it lays the text out, and the game greets the player before its window appears.
void GuessEdit::showEvent(QShowEvent *event)
{
    if (!m_leftToRight) {
        m_leftToRight = true;
        QKeyEvent leftToRight(QEvent::KeyPress, Qt::Key_Direction_L, Qt::NoModifier);
        keyPressEvent(&leftToRight);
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

QRect GuessEdit::cursorArea() const
{
    if (text().size() <= LongText)
        return cursorRect().adjusted(CursorRectLead, 0, 0, 0);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = longTextContents(panel);
    const QString all = text();
    const int cursor = cursorPosition();
    const qsizetype from = atCharacter(all, std::max<qsizetype>(0, cursor - ShownAround));
    QTextLayout layout(all.mid(from, cursor - from), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal cursorX = line.isValid() ? line.naturalTextWidth() : 0;
    const QFontMetrics metrics = fontMetrics();
    return { contents.left() + qRound(std::min<qreal>(cursorX, contents.width() - 1)),
             longTextTop(contents), 0, metrics.height() };
}

QRect GuessEdit::longTextContents(const QStyleOptionFrame &panel) const
{
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins())
        .adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

int GuessEdit::longTextTop(const QRect &contents) const
{
    return contents.top() + (contents.height() - fontMetrics().height() + 1) / 2;
}

// The frame as QLineEdit draws it, and of the text the stretch around the cursor that the
// field can show.
void GuessEdit::paintLongText()
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = longTextContents(panel);
    painter.setClipRect(contents);

    const QString all = text();
    const int cursor = cursorPosition();
    const qsizetype from = atCharacter(all, std::max<qsizetype>(0, cursor - ShownAround));
    const qsizetype to = atCharacter(all, std::min(all.size(), from + 2 * ShownAround));
    QTextLayout layout(all.mid(from, to - from), font());
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    const int top = longTextTop(contents);
    const qreal cursorX = line.cursorToX(cursor - int(from));
    // The cursor stays in sight, at the right edge once the text before it fills the field.
    const qreal scroll = std::max<qreal>(0, cursorX - contents.width() + 1);
    const QPointF origin(contents.left() - scroll, top);

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const qsizetype start = std::clamp<qsizetype>(selectionStart() - from, 0, to - from);
        const qsizetype end = std::clamp<qsizetype>(selectionEnd() - from, 0, to - from);
        QTextLayout::FormatRange selected;
        selected.start = int(start);
        selected.length = int(end - start);
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections);
    if (hasFocus() && !isReadOnly())
        layout.drawCursor(&painter, origin, cursor - int(from),
                          style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}
