#include "app/oneline.h"

#include <QStringDecoder>
#include <QTest>

// What the game echoes of an argument or a setting stands on one line of a terminal, in
// valid UTF-8, whatever bytes it was given: nothing in it ends the line, moves the cursor or
// turns the text around, and what it cannot show as it is, it shows as the bytes' or the
// character's number.
class TestOneLine : public QObject
{
    Q_OBJECT

private slots:
    void escapesWhatWouldBreakTheLine_data();
    void escapesWhatWouldBreakTheLine();
};

void TestOneLine::escapesWhatWouldBreakTheLine_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("plain") << QByteArray("extra") << QByteArray("extra");
    QTest::newRow("Czech") << QByteArray("žluťoučký kůň") << QByteArray("žluťoučký kůň");
    QTest::newRow("emoji") << QByteArray("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("no-break space") << QByteArray("a\xc2\xa0z") << QByteArray("a\xc2\xa0z");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("a\\x0ab");
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("a\\x0db");
    QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("a\\x09b");
    QTest::newRow("escape") << QByteArray("\x1b[31m") << QByteArray("\\x1b[31m");
    QTest::newRow("delete") << QByteArray("a\x7f") << QByteArray("a\\x7f");
    QTest::newRow("C1 next line") << QByteArray("a\xc2\x85z") << QByteArray("a\\u0085z");
    QTest::newRow("C1 control sequence")
        << QByteArray("\xc2\x9b\x33\x31m") << QByteArray("\\u009b31m");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8z") << QByteArray("a\\u2028z");
    QTest::newRow("paragraph separator") << QByteArray("a\xe2\x80\xa9z") << QByteArray("a\\u2029z");
    QTest::newRow("right-to-left override")
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the override is what is tried.
        << QByteArray("a\xe2\x80\xaez") << QByteArray("a\\u202ez");
    QTest::newRow("stray byte") << QByteArray("a\xffz") << QByteArray("a\\xffz");
    QTest::newRow("stray continuation") << QByteArray("\x80") << QByteArray("\\x80");
    QTest::newRow("cut short") << QByteArray("a\xc5") << QByteArray("a\\xc5");
    QTest::newRow("cut short before ASCII")
        << QByteArray("\xe2\x80z") << QByteArray(R"(\xe2\x80z)");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray(R"(\xc0\xaf)");
    QTest::newRow("overlong three bytes")
        << QByteArray("\xe0\x80\xaf") << QByteArray(R"(\xe0\x80\xaf)");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray(R"(\xed\xa0\x80)");
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray(R"(\xf4\x90\x80\x80)");
    QTest::newRow("last character")
        << QByteArray("\xf4\x8f\xbf\xbd") << QByteArray("\xf4\x8f\xbf\xbd");
}

void TestOneLine::escapesWhatWouldBreakTheLine()
{
    QFETCH(const QByteArray, given);
    QFETCH(const QByteArray, shown);

    const QByteArray line = inOneLine(given);

    QCOMPARE(line, shown);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(line);
    QVERIFY(!utf8.hasError());
    QVERIFY(!decoded.contains(u'\n'));
}

QTEST_APPLESS_MAIN(TestOneLine)
#include "tst_oneline.moc"
