/*
 * Checks how textToNumber reads typed numbers, how numberToText writes them, and what
 * timeOfDayFormat makes of a locale's time format. Reading gives an optional double: none for a
 * text that is no number in that locale, an infinity for one too large for a double. Fractions too
 * close to a whole number for a double to tell apart have a test of their own, which compares
 * exactly. Formats are judged by the text QLocale shows with them at 14:28:36, first against exact
 * texts for a few locales, then against general rules for every locale Qt lists.
 */
#include "localedata.h"

#include "runtime/numbertext.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using OptionalNumber = std::optional<double>;
Q_DECLARE_METATYPE(OptionalNumber)

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void readsNumbersInTheLocalesNotation_data();
    void readsNumbersInTheLocalesNotation();
    void neverReadsAFractionAsAWholeNumber_data();
    void neverReadsAFractionAsAWholeNumber();
    void writesWholeNumbersAsPlainDigits_data();
    void writesWholeNumbersAsPlainDigits();
    void timeFormatKeepsSecondsAndDropsTheZone_data();
    void timeFormatKeepsSecondsAndDropsTheZone();
    void timeFormatOfEveryLocaleIsCleanOfTheZone();
};

void TestNumberText::readsNumbersInTheLocalesNotation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalNumber>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const OptionalNumber none;
    // These texts must read alike in all three locales; the locale's name in the tag keeps the
    // rows apart, as in "C whole" and "cs_CZ whole".
    for (const char *locale : { "C", "en_US", "cs_CZ" }) {
        const QString name = QString::fromLatin1(locale);
        // Fills the locale's column and hands the row back for the other two. The return type has
        // to be written out: deduced, it would be a QTestData by value, which cannot be copied.
        const auto row = [&](const char *tag) -> QTestData & {
            return QTest::addRow("%s %s", locale, tag) << name;
        };
        row("whole") << QStringLiteral("37") << OptionalNumber(37);
        row("leading zero") << QStringLiteral("05") << OptionalNumber(5);
        row("negative") << QStringLiteral("-1") << OptionalNumber(-1);
        row("empty") << QString() << none;
        row("blank") << QStringLiteral(" ") << none;
        row("letters") << QStringLiteral("abc") << none;
        // Infinity and nan spelled as words are refused, although the digits further down may read
        // as infinite. An infinity therefore stands for a number that was written out and is too
        // large.
        row("inf") << QStringLiteral("inf") << none;
        row("minus inf") << QStringLiteral("-inf") << none;
        row("infinity") << QStringLiteral("Infinity") << none;
        row("nan") << QStringLiteral("nan") << none;
        row("hex") << QStringLiteral("0x10") << none;
        // The largest double is about 1.8e308, and 400 nines are close to 1e400. Overflow keeps
        // the sign and still counts as a number, unlike the texts that give none.
        row("400 nines") << QString(400, u'9') << OptionalNumber(inf);
        row("minus 400 nines") << (u'-' + QString(400, u'9')) << OptionalNumber(-inf);
        row("huge exponent") << QStringLiteral("1e400") << OptionalNumber(inf);
        row("markup") << QStringLiteral("<b>5</b>") << none;
    }
    QTest::newRow("C point") << "C" << QStringLiteral("99.5") << OptionalNumber(99.5);
    // A separator of the wrong locale makes the text no number; dropping the comma would turn 7,0
    // into 70.
    QTest::newRow("C comma") << "C" << QStringLiteral("7,0") << none;
    QTest::newRow("en_US point") << "en_US" << QStringLiteral("7.5") << OptionalNumber(7.5);
    QTest::newRow("cs_CZ comma") << "cs_CZ" << QStringLiteral("7,0") << OptionalNumber(7);
    QTest::newRow("cs_CZ half") << "cs_CZ" << QStringLiteral("99,5") << OptionalNumber(99.5);
    QTest::newRow("cs_CZ point") << "cs_CZ" << QStringLiteral("7.0") << none;
}

void TestNumberText::readsNumbersInTheLocalesNotation()
{
    QFETCH(const QString, locale);
    QFETCH(const QString, text);
    QFETCH(OptionalNumber, expected);

    const OptionalNumber number = textToNumber(text, QLocale(locale));
    QCOMPARE(number.has_value(), expected.has_value());
    // QCOMPARE has returned where one of the two is empty.
    if (expected)
        QCOMPARE(*number, *expected); // NOLINT(bugprone-unchecked-optional-access)
}

// Texts whose nearest double is whole, or zero, although they are not: they read as the
// neighbouring double on the side of their value, so that they are never taken for the
// whole number, and a tiny number keeps its sign.
void TestNumberText::neverReadsAFractionAsAWholeNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // The whole number that the text rounds to, and the side of it on which the text's value lies:
    // 1 above, -1 below.
    QTest::addColumn<double>("near");
    QTest::addColumn<int>("side");

    const QString zeros(400, u'0');
    // Doubles near 45 lie about 7.1e-15 apart, so a fraction of 1e-20 is lost in rounding and
    // plain conversion gives 45 itself.
    QTest::newRow("just above 45")
        << "cs_CZ" << QStringLiteral("45,00000000000000000001") << 45.0 << 1;
    QTest::newRow("just below 45")
        << "cs_CZ" << QStringLiteral("44,99999999999999999999") << 45.0 << -1;
    QTest::newRow("just above 99")
        << "cs_CZ" << QStringLiteral("99,000000000000000000001") << 99.0 << 1;
    // The smallest double above zero is about 4.9e-324, so 1e-400 rounds to zero. The expected
    // result is that smallest double, with the text's sign.
    QTest::newRow("just above 0, exponent") << "C" << QStringLiteral("1e-400") << 0.0 << 1;
    QTest::newRow("just below 0, exponent") << "C" << QStringLiteral("-1e-400") << -0.0 << -1;
    QTest::newRow("400 zeros then 1")
        << "cs_CZ" << (QStringLiteral("0,") + zeros + u'1') << 0.0 << 1;
    QTest::newRow("minus 400 zeros then 1")
        << "cs_CZ" << (QStringLiteral("-0,") + zeros + u'1') << -0.0 << -1;
    // There is no decimal separator here: the digits alone are whole, and the exponent makes the
    // fraction. Looking for digits after a separator would miss it.
    QTest::newRow("just above 7, exponent")
        << "C" << QStringLiteral("70000000000000000000001e-22") << 7.0 << 1;
    // Below -3 means further from zero, so the side follows the value and not its size.
    QTest::newRow("just below -3")
        << "en_US" << QStringLiteral("-3.0000000000000000000001") << -3.0 << -1;
    // The comma groups thousands in en_US and must not be taken for the start of the fraction.
    QTest::newRow("just above 1000, grouped")
        << "en_US" << QStringLiteral("1,000.00000000000000000001") << 1000.0 << 1;
}

void TestNumberText::neverReadsAFractionAsAWholeNumber()
{
    QFETCH(const QString, locale);
    QFETCH(const QString, text);
    QFETCH(const double, near);
    QFETCH(const int, side);

    const OptionalNumber number = textToNumber(text, QLocale(locale));
    QVERIFY(number.has_value());
    // QVERIFY has returned where there is none.
    const double found = *number; // NOLINT(bugprone-unchecked-optional-access)
    const double infinity = std::numeric_limits<double>::infinity();
    // For 45 and side 1 this is about 45.000000000000007, the next double up. The message below
    // prints 17 digits, enough to tell such neighbours apart.
    const double expected = std::nextafter(near, side > 0 ? infinity : -infinity);
    // Exactly; QCOMPARE would take any two doubles this close for equal.
    QVERIFY2(
        found == expected,
        qPrintable(
            QStringLiteral("%1 instead of %2").arg(found, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestNumberText::writesWholeNumbersAsPlainDigits_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero is dropped.
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("twelve") << 12.0 << "12";
    QTest::newRow("ninety-nine") << 99.0 << "99";
    // Larger than a 32-bit int holds, 2147483647 at most, and written without an exponent or
    // grouping.
    QTest::newRow("beyond int") << 1e10 << "10000000000";
    QTest::newRow("negative") << -3.0 << "-3";
}

void TestNumberText::writesWholeNumbersAsPlainDigits()
{
    QFETCH(const double, number);
    QFETCH(const QString, expected);

    QCOMPARE(numberToText(number), expected);
}

// The expected texts rest on the locale data that Qt carries, so a row can also change its result
// with Qt's data.
void TestNumberText::timeFormatKeepsSecondsAndDropsTheZone_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("C") << "C"
                       << "14:28:36";
    QTest::newRow("en_US") << "en_US" << QStringLiteral("2:28:36%1PM").arg(BeforeTheDayPeriod);
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "14:28:36";
    QTest::newRow("ca_ES, zone in brackets") << "ca_ES"
                                             << "14:28:36";
    QTest::newRow("be_BY, zone after a comma") << "be_BY"
                                               << "14:28:36";
    QTest::newRow("yue_HK, zone in square brackets") << "yue_HK"
                                                     << "下午2:28:36";
    // With the zone at the front, the blank that parted it from the hour has to go as well.
    QTest::newRow("nus_SS, zone first")
        << "nus_SS" << QStringLiteral("2:28:36%1TŊ").arg(BeforeTheDayPeriod);
    // The abbreviation after the seconds is the locale's own text and no zone, so cutting
    // everything after the seconds would be wrong.
    QTest::newRow("bg_BG, abbreviation kept") << "bg_BG"
                                              << "14:28:36 ч.";
}

void TestNumberText::timeFormatKeepsSecondsAndDropsTheZone()
{
    QFETCH(const QString, locale);
    QFETCH(const QString, expected);

    const QString format = timeOfDayFormat(QLocale(locale));
    QCOMPARE(QLocale(locale).toString(QTime(14, 28, 36), format), expected);
}

// Whatever surrounded the zone goes with it: no "()" or "[]", no comma or blank at an end.
void TestNumberText::timeFormatOfEveryLocaleIsCleanOfTheZone()
{
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // A short or empty list would let the loop below pass with little or nothing checked.
    QVERIFY(locales.size() > 300);
    const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"));
    // Besides the plain blank these include the no-break space and the narrow no-break space,
    // which locales use around the parts of a time.
    const QString separators = QStringLiteral(" ,;()[]\u00a0\u202f");
    for (const QLocale &locale : locales) {
        const QString format = timeOfDayFormat(locale);
        const QString shown = locale.toString(QTime(14, 28, 36), format);
        // All locales share one test without rows, so the message has to name the locale and its
        // format; the first failure ends the loop.
        const QString where = locale.name() + QStringLiteral(": ") + format;
        // Some locales write their own digits, so the seconds may stand in those or as a plain 36.
        // This also proves the text not empty, which front() and back() below rely on.
        QVERIFY2(shown.contains(locale.toString(36)) || shown.contains(QStringLiteral("36")),
                 qPrintable(where));
        // The format t alone gives the zone as this locale shows it, so the search fits whatever
        // zone the test runs in.
        QVERIFY2(!shown.contains(locale.toString(QTime(14, 28, 36), QStringLiteral("t"))),
                 qPrintable(where));
        QVERIFY2(!shown.contains(emptyBrackets), qPrintable(where));
        QVERIFY2(!separators.contains(shown.front()) && !separators.contains(shown.back()),
                 qPrintable(where));
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
