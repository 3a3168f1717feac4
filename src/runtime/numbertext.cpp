#include "numbertext.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

bool hasDigit(const QString &text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.isDigit(); });
}

// The decimal digit at position i of text, whichever script it is written in, and how many
// code units it takes; -1 where there is none.
int digitAt(QStringView text, qsizetype i, qsizetype *units)
{
    *units = 1;
    char32_t code = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        code = QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    return QChar::category(code) == QChar::Number_DecimalDigit ? QChar::digitValue(code) : -1;
}

// What matters of a number's exact decimal value: whether it is whole or zero, and its
// integer part. Places count from the units: the digit in place 0 stands for units, in
// place -1 for tenths.
struct ExactValue
{
    bool zero = true;
    // The places of the first and of the last digit that is not zero.
    std::int64_t highestPlace = 0;
    std::int64_t lowestPlace = 0;
    // The first significant digits: enough for any integer part below 2^52.
    QString leadingDigits;

    bool isWhole() const { return zero || lowestPlace >= 0; }
};

constexpr qsizetype LeadingDigitsKept = 17;
// Far beyond any exponent a double can use, and far from overflowing.
constexpr std::int64_t ExponentLimit = 1'000'000'000;

bool isMinus(QStringView rest, const QLocale &locale)
{
    return rest.front() == u'-' || rest.front() == QChar(0x2212)
        || rest.startsWith(locale.negativeSign());
}

// Reads the digits of a text that the locale has accepted as a number; its signs, group
// separators and blanks carry no digits and are passed over.
ExactValue exactValue(QStringView text, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    const QString exponential = locale.exponential();
    ExactValue value;
    std::int64_t digits = 0;
    std::int64_t integerDigits = 0;
    std::int64_t firstNonZero = -1;
    std::int64_t lastNonZero = -1;
    bool inFraction = false;
    bool inExponent = false;
    bool negativeExponent = false;
    std::int64_t exponent = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        const int digit = digitAt(text, i, &units);
        const QStringView rest = text.mid(i);
        if (digit >= 0 && inExponent) {
            exponent = std::min((exponent * 10) + digit, ExponentLimit);
        } else if (digit >= 0) {
            if (digit != 0) {
                if (firstNonZero < 0)
                    firstNonZero = digits;
                lastNonZero = digits;
            }
            if (firstNonZero >= 0 && value.leadingDigits.size() < LeadingDigitsKept)
                value.leadingDigits += QChar(u'0' + digit);
            ++digits;
            if (!inFraction)
                ++integerDigits;
        } else if (inExponent) {
            negativeExponent = negativeExponent || isMinus(rest, locale);
        } else if (rest.startsWith(point)) {
            inFraction = true;
            units = point.size();
        } else if (!exponential.isEmpty() && rest.startsWith(exponential, Qt::CaseInsensitive)) {
            inExponent = true;
            units = exponential.size();
        }
        i += units;
    }
    if (negativeExponent)
        exponent = -exponent;
    value.zero = firstNonZero < 0;
    // The digit at index k of the mantissa stands in place integerDigits - 1 - k + exponent.
    value.highestPlace = integerDigits - 1 - firstNonZero + exponent;
    value.lowestPlace = integerDigits - 1 - lastNonZero + exponent;
    return value;
}

// Whether the magnitude of a value that is not whole exceeds a whole number below 2^52.
bool exceeds(const ExactValue &value, double whole)
{
    const std::int64_t integerPlaces = std::max<std::int64_t>(value.highestPlace + 1, 0);
    if (integerPlaces >= LeadingDigitsKept)
        return true;
    std::uint64_t integerPart = 0;
    for (qsizetype k = 0; k < qsizetype(integerPlaces); ++k) {
        const int digit
            = k < value.leadingDigits.size() ? value.leadingDigits[k].unicode() - u'0' : 0;
        integerPart = integerPart * 10 + std::uint64_t(digit);
    }
    return double(integerPart) >= whole;
}

// The double nearest a text may be a whole number, or zero, that the text is not: 45 for
// "45.00000000000000000001", 0 for "1e-400". A comparison with a whole number would then
// be wrong, so such a text reads as the neighbouring double on the side of its true value.
// From 2^52 on every double is whole, and there is no neighbour to take. The text's digits
// are read only where the nearest double is whole.
double notFalselyWhole(double nearest, QStringView text, const QLocale &locale)
{
    constexpr double AllWhole = 4503599627370496.0; // 2^52
    const double magnitude = std::abs(nearest);
    if (magnitude != std::floor(magnitude) || magnitude >= AllWhole)
        return nearest;
    const ExactValue exact = exactValue(text, locale);
    if (exact.isWhole())
        return nearest;
    const double outwards = std::copysign(std::numeric_limits<double>::infinity(), nearest);
    return std::nextafter(nearest, exceeds(exact, magnitude) ? outwards : 0.0);
}

// The same text with every digit turned into the zero of its script: a number wherever the
// text is one, and one that never underflows.
QString withZeroDigits(QStringView text)
{
    QString zeroed;
    zeroed.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        const int digit = digitAt(text, i, &units);
        if (digit > 0) {
            const char32_t code = units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                             : char32_t(text[i].unicode());
            const char32_t zero = code - char32_t(digit);
            zeroed += QString::fromUcs4(&zero, 1);
        } else {
            zeroed += text.mid(i, units);
        }
        i += units;
    }
    return zeroed;
}

// What only frames or sets off the time zone in a time format: "HH:mm:ss (t)".
bool framesTheZone(QChar c)
{
    return c.isSpace() || c == u',' || c == u'(' || c == u')' || c == u'[' || c == u']';
}

} // namespace

std::optional<double> textToNumber(const QString &text, const QLocale &locale)
{
    // QLocale also takes "inf" and "nan", which have no digit; every notation of a real
    // number has at least one.
    if (!hasDigit(text))
        return std::nullopt;
    bool ok = false;
    double number = locale.toDouble(text, &ok);
    if (std::isnan(number))
        return std::nullopt;
    // On overflow QLocale reports failure but hands back the infinity of the right sign.
    if (std::isinf(number))
        return number;
    if (!ok) {
        // QLocale also reports failure for a number too small to hold. Its notation is
        // then a number's, and its zeros give the sign.
        number = locale.toDouble(withZeroDigits(text), &ok);
        if (!ok)
            return std::nullopt;
    }
    return notFalselyWhole(number, text, locale);
}

QString numberToText(double number)
{
    // Adding zero turns -0 into 0.
    return QString::number(number + 0.0, 'f', 0);
}

QString timeOfDayFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    while (true) {
        QList<bool> quoted(format.size());
        bool inQuotes = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            if (format[i] == u'\'')
                inQuotes = !inQuotes;
            quoted[i] = inQuotes || format[i] == u'\'';
        }
        qsizetype zone = 0;
        while (zone < format.size() && (quoted[zone] || format[zone] != u't'))
            ++zone;
        if (zone == format.size())
            return format.trimmed();
        qsizetype begin = zone;
        qsizetype end = zone;
        while (end < format.size() && !quoted[end] && format[end] == u't')
            ++end;
        while (begin > 0 && !quoted[begin - 1] && framesTheZone(format[begin - 1]))
            --begin;
        while (end < format.size() && !quoted[end] && framesTheZone(format[end]))
            ++end;
        const bool between = begin > 0 && end < format.size();
        format.replace(begin, end - begin, between ? QStringLiteral(" ") : QString());
    }
}
