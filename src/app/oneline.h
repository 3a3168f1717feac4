#pragma once

#include <QByteArray>
#include <QByteArrayView>

// What the user gave, fit to stand in a one-line message on a terminal: valid UTF-8 whatever
// it was given, with every byte that is not part of a valid character written as \xHH, and
// every control character, format character and line or paragraph separator, a line break
// among them, as \xHH below U+0080 and \uHHHH above, so that nothing in it can end the
// line, move the cursor or turn the text around.
QByteArray inOneLine(QByteArrayView text);

// Writes the line, and the line break after it, to stderr.
void sayLine(const QByteArray &line);
