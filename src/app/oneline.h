#pragma once

#include <QByteArray>

// What the user gave, fit to stand in a one-line message: control characters, a line break
// among them, as question marks.
QByteArray inOneLine(QByteArrayView text);
