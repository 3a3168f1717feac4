#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

std::optional<double> textToNumber(const QString &text, const QLocale &locale)
{
    // QLocale also takes "inf" and "nan", which have no digit; every notation of a real
    // number has at least one.
    if (!hasDigit(text))
        return std::nullopt;
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    if (std::isnan(number))
        return std::nullopt;
    // On overflow QLocale reports failure but hands back the infinity of the right sign;
    // for text that is no number it hands back 0.
    if (ok || std::isinf(number))
        return number;
    return std::nullopt;
}

QString numberToText(double number)
{
    // Adding zero turns -0 into 0.
    return QString::number(number + 0.0, 'f', 0);
}

QString timeOfDayFormat(const QLocale &locale)
{
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (const QChar c : longFormat) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            format += c;
    }
    return format.simplified();
}
