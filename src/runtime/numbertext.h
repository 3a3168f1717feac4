#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The conversions between text and number, apart from the runtime so that the real runtime
// and the tests' fake share them.

// Reads a decimal number as the locale writes it: optional sign, digits, the locale's
// decimal separator and group separators, an exponent. A number too large to hold reads as
// an infinity of its sign. "inf", "nan" and any other text that is no number give nothing.
std::optional<double> textToNumber(const QString &text, const QLocale &locale);

// Writes a whole number as plain digits with a minus sign where negative, never "-0".
QString numberToText(double number);

// The locale's long time-of-day format without the time zone, which the long format
// carries and the short one would leave out together with the seconds.
QString timeOfDayFormat(const QLocale &locale);
