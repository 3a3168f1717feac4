#pragma once

#include <QTextLayout>

// The stretch of the entry field's text around its cursor that the field lays out, on one
// line left to right in its font, as it draws it: where each position stands from the
// stretch's left, and which position is nearest to a place. It reaches far further than the
// field can show in any font; what lies beyond is out of sight.
class TextStretch
{
public:
    TextStretch(const QString &all, qsizetype cursor, const QFont &font);

    qsizetype from() const { return m_from; }
    qsizetype to() const { return m_to; }
    // Positions beyond the stretch stand at its ends.
    qreal x(qsizetype position) const;
    qsizetype positionAt(qreal x, QTextLine::CursorPosition mode) const;
    const QTextLayout &layout() const { return m_layout; }

private:
    qsizetype m_from;
    qsizetype m_to;
    QTextLayout m_layout;
    QTextLine m_line;
};
