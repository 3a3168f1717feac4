#include "scalefactor.h"

#include "log/trefomatlog.h"
#include "oneline.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr double Smallest = 0.5;
constexpr double Largest = 8;
// Qt's scale 1 is 96 dots an inch.
constexpr double BaseDpi = 96;
// What Qt works out from factors within the bounds can come out a rounding error past them.
constexpr double Slack = 1e-9;

constexpr char Factor[] = "QT_SCALE_FACTOR";
constexpr char ScreenFactors[] = "QT_SCREEN_SCALE_FACTORS";
constexpr char FontDpi[] = "QT_FONT_DPI";

constexpr char FactorRefused[]
    = "trefomat: QT_SCALE_FACTOR „%1“ není kladné konečné číslo, hra běží v měřítku 1";
constexpr char FactorBounded[]
    = "trefomat: QT_SCALE_FACTOR „%1“ je mimo rozsah 0,5 až 8, hra běží v měřítku %2";
constexpr char ScreenFactorsRefused[]
    = "trefomat: QT_SCREEN_SCALE_FACTORS „%1“ neudává kladná konečná čísla, hra běží bez nich";
constexpr char ScreenFactorsBounded[]
    = "trefomat: QT_SCREEN_SCALE_FACTORS „%1“ je mimo rozsah 0,5 až 8, hra běží s „%2“";
constexpr char FontDpiRefused[]
    = "trefomat: QT_FONT_DPI „%1“ není kladné celé číslo, hra běží s DPI obrazovky";
constexpr char FontDpiBounded[]
    = "trefomat: QT_FONT_DPI „%1“ je mimo rozsah 48 až 768, hra běží s %2";
constexpr char WithScreenBounded[] = "trefomat: %1 a obrazovka „%2“ dávají hře měřítko %3, mimo "
                                     "rozsah 0,5 až 8, hra běží v měřítku %4";
constexpr char ScreenBounded[]
    = "trefomat: obrazovka „%1“ dává hře měřítko %2, mimo rozsah 0,5 až 8, hra běží v měřítku %3";
constexpr char And[] = " a ";

// Read as Qt reads a factor, leading and trailing blanks aside; nothing where it is no
// positive finite number.
std::optional<double> factorIn(const QByteArray &text)
{
    bool number = false;
    const double factor = text.toDouble(&number);
    if (!number || !(factor > 0) || std::isinf(factor))
        return std::nullopt;
    return factor;
}

double bounded(double value, double smallest, double largest)
{
    return std::clamp(value, smallest, largest);
}

bool outside(double value, double smallest, double largest)
{
    return value < smallest * (1 - Slack) || value > largest * (1 + Slack);
}

// As Qt takes it back; the shortest text that gives the same number.
QByteArray written(double value)
{
    return QByteArray::number(value, 'g', std::numeric_limits<double>::max_digits10);
}

// As a player reads it: a few digits, with the decimal comma of the game's Czech.
QString shown(double value)
{
    return QString::number(value, 'g', 3).replace(u'.', u',');
}

// Every value put in at once, so that a value given with a "%2" in it stays as given.
template<typename... Values> QByteArray line(const char *format, const Values &...values)
{
    return QString::fromUtf8(format).arg(values...).toUtf8();
}

QString given(const QByteArray &value)
{
    return QString::fromUtf8(inOneLine(value));
}

// The factor that brings the scales a setting gives, from the smallest to the largest, within
// the bounds, keeping the largest within them where both cannot be.
double correction(double smallest, double largest)
{
    if (largest > Largest * (1 + Slack))
        return Largest / largest;
    if (smallest < Smallest * (1 - Slack))
        return std::min(Smallest / smallest, Largest / largest);
    return 1;
}

struct Range
{
    double smallest = 1;
    double largest = 1;
};

void boundFactor(QByteArrayList &lines)
{
    const QByteArray value = qgetenv(Factor);
    if (value.isEmpty()) {
        qunsetenv(Factor);
        return;
    }
    const std::optional<double> factor = factorIn(value);
    if (!factor) {
        lines << line(FactorRefused, given(value));
        qunsetenv(Factor);
        return;
    }
    if (!outside(*factor, Smallest, Largest))
        return;
    const double kept = bounded(*factor, Smallest, Largest);
    lines << line(FactorBounded, given(value), shown(kept));
    qputenv(Factor, written(kept));
}

// QT_SCREEN_SCALE_FACTORS, as Qt reads it: factors for the screens in their order, or for
// screens named, "2;1" or "DP-1=2;HDMI-1=1".
void boundScreenFactors(QByteArrayList &lines)
{
    const QByteArray value = qgetenv(ScreenFactors);
    QByteArrayList entries = value.split(';');
    bool moved = false;
    for (QByteArray &entry : entries) {
        if (entry.isEmpty())
            continue;
        const qsizetype named = entry.lastIndexOf('=');
        const QByteArray name = named > 0 ? entry.first(named + 1) : QByteArray();
        const std::optional<double> factor = factorIn(entry.sliced(name.size()));
        if (!factor) {
            lines << line(ScreenFactorsRefused, given(value));
            qunsetenv(ScreenFactors);
            return;
        }
        if (outside(*factor, Smallest, Largest)) {
            entry = name + written(bounded(*factor, Smallest, Largest));
            moved = true;
        }
    }
    if (moved) {
        const QByteArray kept = entries.join(';');
        lines << line(ScreenFactorsBounded, given(value), given(kept));
        qputenv(ScreenFactors, kept);
    }
}

// QT_FONT_DPI, read as Qt reads it, in any base C writes numbers in.
void boundFontDpi(QByteArrayList &lines)
{
    constexpr double SmallestDpi = Smallest * BaseDpi;
    constexpr double LargestDpi = Largest * BaseDpi;
    const QByteArray value = qgetenv(FontDpi);
    if (value.isEmpty())
        return;
    bool number = false;
    const qlonglong dpi = value.toLongLong(&number, 0);
    if (!number || dpi <= 0) {
        lines << line(FontDpiRefused, given(value));
        qunsetenv(FontDpi);
        return;
    }
    const double kept = bounded(double(dpi), SmallestDpi, LargestDpi);
    if (outside(double(dpi), SmallestDpi, LargestDpi))
        lines << line(FontDpiBounded, given(value), shown(kept));
    // Written in decimal, as Qt would read it, whatever base it was given in.
    qputenv(FontDpi, QByteArray::number(qlonglong(kept)));
}

// Those of Qt's settings of the scale that are set, as they stand, the factor's before it is
// corrected: empty where none is.
QString settingsSet()
{
    QStringList settings;
    for (const char *name : { Factor, ScreenFactors, FontDpi, "QT_SCALE_FACTOR_ROUNDING_POLICY",
                              "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI" }) {
        if (!qEnvironmentVariableIsEmpty(name))
            settings << QString::fromLatin1(name) + QStringLiteral(" „") + given(qgetenv(name))
                    + u'“';
    }
    return settings.join(QString::fromLatin1(And));
}

} // namespace

QByteArrayList boundScaleSettings()
{
    QByteArrayList lines;
    boundFactor(lines);
    boundScreenFactors(lines);
    boundFontDpi(lines);
    for (const QByteArray &said : std::as_const(lines))
        qCDebug(lcTrefomat) << "Scale setting refused or bounded:" << said;
    return lines;
}

std::optional<QByteArray> boundScreenScale()
{
    Range range { std::numeric_limits<double>::infinity(), 0 };
    QString smallestOn;
    QString largestOn;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        // Where the ratio does not follow the DPI, the text still scales with it.
        const double text = ratio * screen->logicalDotsPerInch() / BaseDpi;
        for (const double scale : { ratio, text }) {
            if (!(scale > 0) || std::isinf(scale))
                continue;
            if (scale < range.smallest) {
                range.smallest = scale;
                smallestOn = screen->name();
            }
            if (scale > range.largest) {
                range.largest = scale;
                largestOn = screen->name();
            }
        }
    }
    if (range.largest == 0)
        return std::nullopt;
    const double by = correction(range.smallest, range.largest);
    if (by == 1)
        return std::nullopt;
    const bool tooLarge = by < 1;
    const double extreme = tooLarge ? range.largest : range.smallest;
    const QString settings = settingsSet();
    const QString screen = given((tooLarge ? largestOn : smallestOn).toUtf8());
    QByteArray said = settings.isEmpty()
        ? line(ScreenBounded, screen, shown(extreme), shown(extreme * by))
        : line(WithScreenBounded, settings, screen, shown(extreme), shown(extreme * by));
    const double factor = factorIn(qgetenv(Factor)).value_or(1);
    qputenv(Factor, written(factor * by));
    qCDebug(lcTrefomat) << "The screens give scales from" << range.smallest << "to" << range.largest
                        << "; QT_SCALE_FACTOR made" << factor * by;
    return said;
}
