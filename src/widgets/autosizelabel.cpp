#include "autosizelabel.h"

#include "characterboundary.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Up to this length a text is measured and drawn whole, as QLabel does; a longer one
// reaches far beyond any window, and only its beginning can be seen.
constexpr qsizetype LongText = 10000;
// Long texts are measured in pieces of this length, so no layout ever holds all of one; no
// more than this is drawn of them either.
constexpr qsizetype Piece = 65536;

} // namespace

AutoSizeLabel::AutoSizeLabel(const QString &text, const QRect &box, QWidget *parent)
    : QLabel(parent)
    , m_box(box)
{
    // Labels may repeat the player's text, which must never be read as markup.
    setTextFormat(Qt::PlainText);
    setGeometry(m_box);
    setText(text);
}

// Measuring a text loads its font, which can wait until the label is first shown: the game
// greets the player before its window appears.
bool AutoSizeLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        fitText();
    else if (event->type() == QEvent::FontChange)
        m_textSize = QSize();
    return QLabel::event(event);
}

void AutoSizeLabel::setText(const QString &text)
{
    // QLabel tells assistive technology of a new text, but not of the same text set again,
    // and the same answer twice is news to a player who cannot see the label.
    const bool unchanged = text == this->text();
    QLabel::setText(text);
    m_textSize = QSize();
    if (isVisible())
        fitText();
    if (unchanged && accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    emit textSet(text);
}

QSize AutoSizeLabel::sizeHint() const
{
    return textSize();
}

QSize AutoSizeLabel::textSize() const
{
    if (!m_textSize.isValid())
        m_textSize = measureText();
    return m_textSize;
}

void AutoSizeLabel::fitText()
{
    const QSize needed = textSize();
    setGeometry(m_box.left(), m_box.top(),
                std::clamp(needed.width(), m_box.width(), QWIDGETSIZE_MAX),
                std::clamp(needed.height(), m_box.height(), QWIDGETSIZE_MAX));
}

// The size QLabel would ask for, with one layout of the text where QLabel makes several.
// A long text is measured piece by piece, and only until it is wider than any widget.
QSize AutoSizeLabel::measureText() const
{
    const QString &all = text();
    const QFontMetrics metrics = fontMetrics();
    // QLabel measures in a box of 2000 pixels, without centring, which would round.
    const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    if (all.size() <= LongText)
        return metrics.boundingRect(0, 0, 2000, 2000, flags, all).size();
    int height = 0;
    qint64 width = 0;
    for (qsizetype from = 0; from < all.size() && width < QWIDGETSIZE_MAX;) {
        const qsizetype to = atCharacter(all, std::min(all.size(), from + Piece));
        const QRect piece = metrics.boundingRect(0, 0, 2000, 2000, flags, all.mid(from, to - from));
        width += piece.width();
        height = std::max(height, piece.height());
        from = to;
    }
    return { int(std::min<qint64>(width, QWIDGETSIZE_MAX)), height };
}

void AutoSizeLabel::paintEvent(QPaintEvent *event)
{
    if (text().size() <= LongText) {
        QLabel::paintEvent(event);
        return;
    }
    // The label is as wide as its text, so its beginning stands at the left edge.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), visiblePart(), foregroundRole());
}

// As much of the beginning of a long text as reaches across the part of the label that is
// on the window.
QString AutoSizeLabel::visiblePart() const
{
    const int shown = visibleRegion().boundingRect().right() + 1;
    const QFontMetrics metrics = fontMetrics();
    const QString &all = text();
    qsizetype length = 1024;
    while (length < std::min(all.size(), Piece)
           && metrics.horizontalAdvance(all.left(atCharacter(all, length))) <= shown)
        length *= 2;
    return all.left(atCharacter(all, std::min(length, all.size())));
}
