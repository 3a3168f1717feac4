/*
 * Works on a copy, byte for byte, so the length stays the same.
 */
#include "oneline.h"

QByteArray inOneLine(QByteArrayView text)
{
    QByteArray line = text.toByteArray();
    for (char &character : line) {
        // Without the cast, bytes of accented UTF-8 letters would be negative where char is
        // signed, and be replaced too.
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f)
            character = '?';
    }
    return line;
}
