/*
 * Lays out one stretch of the text around the cursor, then converts between positions in the whole
 * text and distances along that line.
 */
#include "textstretch.h"

#include "characterboundary.h"

#include <algorithm>

namespace {

// How far the stretch reaches before the cursor, and twice that in all.
constexpr qsizetype Around = 512;

} // namespace

// Cursor 2000 of a long text asks for 1488 to 2512; m_to and the layout need m_from initialised
// first.
TextStretch::TextStretch(const QString &all, qsizetype cursor, const QFont &font)
    : m_from(atCharacter(all, std::max<qsizetype>(0, cursor - Around)))
    , m_to(atCharacter(all, std::min(all.size(), m_from + (2 * Around))))
    , m_layout(all.mid(m_from, m_to - m_from), font)
{
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    m_line = m_layout.createLine();
    m_layout.endLayout();
}

qreal TextStretch::x(qsizetype position) const
{
    if (!m_line.isValid())
        return 0;
    // The line counts from m_from: in a stretch from 1488, position 1500 is its 12.
    return m_line.cursorToX(int(std::clamp(position, m_from, m_to) - m_from));
}

qsizetype TextStretch::positionAt(qreal x, QTextLine::CursorPosition mode) const
{
    if (!m_line.isValid())
        return m_from;
    return m_from + m_line.xToCursor(x, mode);
}
