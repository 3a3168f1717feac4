/*
 * Gives assistive technology the text of a label and the place of each character in it. Every
 * question about places lays the text out anew in a DrawnText, in the label's coordinates, so the
 * answer follows the label's present text, font and size; the methods then map between those and
 * the screen's.
 */
#include "statuslineaccessible.h"

#include "widgets/autosizelabel.h"
#include "widgets/textstretch.h"

#include <algorithm>
#include <limits>

namespace {

// The beginning of the label's text as the label draws it: on one line in its font,
// centred across the label where the whole text is laid out, and centred from top to
// bottom; in the label's coordinates.
class DrawnText
{
public:
    explicit DrawnText(const AutoSizeLabel *label)
        : m_stretch(label->text(), 0, label->font())
    {
        const QRect area = label->contentsRect();
        const qreal width = m_stretch.x(m_stretch.to()) - m_stretch.x(m_stretch.from());
        const bool whole = m_stretch.to() == label->text().size();
        // In an area 200 wide, a text 120 wide starts 40 in. One 260 wide would start at -30 and
        // is held at the left edge instead, as is a text laid out only in part.
        m_left = area.left() + (whole ? std::max(0.0, (area.width() - width) / 2) : 0.0);
        m_height = label->fontMetrics().height();
        m_top = area.top() + (area.height() - m_height) / 2;
    }

    // Empty for a character beyond those laid out.
    QRectF character(qsizetype offset) const
    {
        // The end of the stretch is left out too: no character starts there, and offset + 1 below
        // must stay within the stretch.
        if (offset < m_stretch.from() || offset >= m_stretch.to())
            return {};
        const qreal left = m_stretch.x(offset);
        return { m_left + left, qreal(m_top), m_stretch.x(offset + 1) - left, qreal(m_height) };
    }

    // The character under a place in the label, or -1.
    qsizetype offsetAt(const QPointF &place) const
    {
        // Found from the horizontal place alone; the character's rectangle then decides, so a
        // point above, below or beside the text gives -1.
        const qsizetype offset
            = m_stretch.positionAt(place.x() - m_left, QTextLine::CursorOnCharacter);
        return character(offset).contains(place) ? offset : -1;
    }

private:
    TextStretch m_stretch;
    qreal m_left = 0;
    int m_top = 0;
    int m_height = 0;
};

} // namespace

StatusLineAccessible::StatusLineAccessible(AutoSizeLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

AutoSizeLabel *StatusLineAccessible::label() const
{
    return static_cast<AutoSizeLabel *>(widget());
}

int StatusLineAccessible::clamped(int offset) const
{
    return std::clamp(offset, 0, characterCount());
}

QString StatusLineAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

void *StatusLineAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void StatusLineAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

// Offsets out of range are clamped: for a text of 5 characters, -3 to 9 gives all of it, while 4
// to 2 gives nothing.
QString StatusLineAccessible::text(int startOffset, int endOffset) const
{
    const int start = clamped(startOffset);
    const int end = clamped(endOffset);
    return start < end ? label()->text().mid(start, end - start) : QString();
}

int StatusLineAccessible::characterCount() const
{
    // Capped before the conversion, which could otherwise turn negative and leave clamped() with
    // an upper bound below 0.
    return int(std::min<qsizetype>(label()->text().size(), std::numeric_limits<int>::max()));
}

QRect StatusLineAccessible::characterRect(int offset) const
{
    const QRectF local = DrawnText(label()).character(offset);
    if (local.isEmpty())
        return {};
    // Rounded outwards to whole pixels, so neighbouring characters may share a pixel column.
    return local.translated(label()->mapToGlobal(QPointF(0, 0))).toAlignedRect();
}

int StatusLineAccessible::offsetAtPoint(const QPoint &point) const
{
    return int(DrawnText(label()).offsetAt(label()->mapFromGlobal(QPointF(point))));
}

QString StatusLineAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
