#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The conversions between text and number, apart from the runtime so that the real runtime
// and the tests' fake share them.

// Reads a decimal number as the locale writes it: optional sign, digits, the locale's
// decimal separator and group separators, an exponent. A number too large to hold reads as
// an infinity of its sign, one too small to hold as the smallest double of its sign. It
// reads as the double nearest its value, except that a text that is not a whole number never
// reads as one: where the nearest double is whole, it reads as the next double towards its
// value. "inf", "nan" and any other text that is no number give nothing.
std::optional<double> textToNumber(const QString &text, const QLocale &locale);

// Writes a whole number as plain digits with a minus sign where negative, never "-0".
QString numberToText(double number);

// The locale's long time-of-day format without the time zone and whatever sets it off,
// brackets, commas and blanks; the short format would leave out the seconds as well.
QString timeOfDayFormat(const QLocale &locale);
