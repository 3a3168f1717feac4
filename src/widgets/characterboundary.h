#pragma once

#include <QString>

// The position itself, or the one before it where it would split a surrogate pair: where a
// long text may be cut into pieces.
inline qsizetype atCharacter(const QString &text, qsizetype position)
{
    if (position > 0 && position < text.size() && text[position].isLowSurrogate())
        --position;
    return position;
}
