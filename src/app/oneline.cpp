/*
 * Turns arbitrary bytes into text that stays on one line. inOneLine walks the input a sequence at
 * a time: decoded measures and checks it, breaksTheLine judges its character, and escaped spells
 * out what may not pass as it is. sayLine escapes nothing itself.
 */
#include "oneline.h"

#include <QChar>

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of text, and the character it
// encodes; 0 where it is not one: a stray or missing continuation byte, an overlong form, a
// surrogate or a value past U+10FFFF.
qsizetype decoded(QByteArrayView text, char32_t &character)
{
    // Byte 0 is read unchecked, so text must not be empty; inOneLine's loop sees to that.
    const auto byte = [&text](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    qsizetype length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        character = lead & 0x1f;
        smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        character = lead & 0x0f;
        smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for c3 a9, 3 << 6 | 0x29 gives U+00E9.
        character = (character << 6) | (byte(i) & 0x3f);
    }
    if (character < smallest || character > 0x10ffff
        || (character >= 0xd800 && character <= 0xdfff))
        return 0;
    return length;
}

bool breaksTheLine(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QByteArray escaped(const char *prefix, char32_t value, int digits)
{
    // Pads but never cuts: 0xa in two digits gives 0a, while U+E0001 in four keeps all five.
    return prefix + QByteArray::number(uint(value), 16).rightJustified(digits, '0');
}

} // namespace

QByteArray inOneLine(QByteArrayView text)
{
    QByteArray line;
    line.reserve(text.size());
    while (!text.isEmpty()) {
        char32_t character = 0;
        const qsizetype length = decoded(text, character);
        if (length == 0) {
            line += escaped("\\x", static_cast<unsigned char>(text[0]), 2);
            // Skipping a single byte keeps a valid character right after a bad one: ff 41 becomes
            // \xffA.
            text = text.sliced(1);
            continue;
        }
        if (!breaksTheLine(character))
            line += text.first(length);
        else if (character < 0x80)
            line += escaped("\\x", character, 2);
        else
            line += escaped("\\u", character, 4);
        text = text.sliced(length);
    }
    return line;
}

void sayLine(const QByteArray &line)
{
    std::fprintf(stderr, "%s\n", line.constData());
}
