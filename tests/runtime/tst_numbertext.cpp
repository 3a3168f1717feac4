#include "runtime/numbertext.h"

#include <QTest>

#include <cmath>
#include <limits>

using OptionalNumber = std::optional<double>;
Q_DECLARE_METATYPE(OptionalNumber)

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void readsNumbersInTheLocalesNotation_data();
    void readsNumbersInTheLocalesNotation();
    void writesWholeNumbersAsPlainDigits_data();
    void writesWholeNumbersAsPlainDigits();
    void timeFormatKeepsSecondsAndDropsTheZone_data();
    void timeFormatKeepsSecondsAndDropsTheZone();
};

void TestNumberText::readsNumbersInTheLocalesNotation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalNumber>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const OptionalNumber none;
    for (const char *locale : { "C", "en_US", "cs_CZ" }) {
        const QString name = QString::fromLatin1(locale);
        const auto row = [&](const char *tag) -> QTestData & {
            return QTest::addRow("%s %s", locale, tag) << name;
        };
        row("whole") << QStringLiteral("37") << OptionalNumber(37);
        row("leading zero") << QStringLiteral("05") << OptionalNumber(5);
        row("negative") << QStringLiteral("-1") << OptionalNumber(-1);
        row("empty") << QString() << none;
        row("blank") << QStringLiteral(" ") << none;
        row("letters") << QStringLiteral("abc") << none;
        row("inf") << QStringLiteral("inf") << none;
        row("minus inf") << QStringLiteral("-inf") << none;
        row("infinity") << QStringLiteral("Infinity") << none;
        row("nan") << QStringLiteral("nan") << none;
        row("hex") << QStringLiteral("0x10") << none;
        row("400 nines") << QString(400, u'9') << OptionalNumber(inf);
        row("minus 400 nines") << (u'-' + QString(400, u'9')) << OptionalNumber(-inf);
        row("huge exponent") << QStringLiteral("1e400") << OptionalNumber(inf);
        row("markup") << QStringLiteral("<b>5</b>") << none;
    }
    QTest::newRow("C point") << "C" << QStringLiteral("99.5") << OptionalNumber(99.5);
    QTest::newRow("C comma") << "C" << QStringLiteral("7,0") << none;
    QTest::newRow("en_US point") << "en_US" << QStringLiteral("7.5") << OptionalNumber(7.5);
    QTest::newRow("cs_CZ comma") << "cs_CZ" << QStringLiteral("7,0") << OptionalNumber(7);
    QTest::newRow("cs_CZ half") << "cs_CZ" << QStringLiteral("99,5") << OptionalNumber(99.5);
    QTest::newRow("cs_CZ point") << "cs_CZ" << QStringLiteral("7.0") << none;
}

void TestNumberText::readsNumbersInTheLocalesNotation()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(OptionalNumber, expected);

    const OptionalNumber number = textToNumber(text, QLocale(locale));
    QCOMPARE(number.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*number, *expected);
}

void TestNumberText::writesWholeNumbersAsPlainDigits_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("twelve") << 12.0 << "12";
    QTest::newRow("ninety-nine") << 99.0 << "99";
    QTest::newRow("beyond int") << 1e10 << "10000000000";
    QTest::newRow("negative") << -3.0 << "-3";
}

void TestNumberText::writesWholeNumbersAsPlainDigits()
{
    QFETCH(double, number);
    QFETCH(QString, expected);

    QCOMPARE(numberToText(number), expected);
}

void TestNumberText::timeFormatKeepsSecondsAndDropsTheZone_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("C") << "C"
                       << "HH:mm:ss";
    QTest::newRow("en_US") << "en_US"
                           << "h:mm:ss AP";
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "H:mm:ss";
}

void TestNumberText::timeFormatKeepsSecondsAndDropsTheZone()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(timeOfDayFormat(QLocale(locale)), expected);
    QCOMPARE(QLocale(locale).toString(QTime(14, 28, 36), expected).contains(u"36"), true);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
