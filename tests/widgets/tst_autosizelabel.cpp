#include "widgets/autosizelabel.h"

#include <QTest>

class TestAutoSizeLabel : public QObject
{
    Q_OBJECT

private slots:
    void measuresItsTextAsQLabelDoes_data();
    void measuresItsTextAsQLabelDoes();
    void drawsTheBeginningOfAHugeText();
    void measuresLongTextsOfWholeCharacters_data();
    void measuresLongTextsOfWholeCharacters();
};

namespace {

const QRect Box(8, 24, 100, 19);

QFont statusFont()
{
    QFont font(QStringLiteral("Comic Neue"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

} // namespace

void TestAutoSizeLabel::measuresItsTextAsQLabelDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");

    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    QTest::newRow("question") << QStringLiteral("Jaké je to číslo ?") << centred;
    QTest::newRow("answer") << QStringLiteral("50 to není zkuste ubrat !") << centred;
    QTest::newRow("wider than the box")
        << (QString(60, u'9') + QStringLiteral(" je mimo rozsah !")) << centred;
    QTest::newRow("10 000 characters") << QString(10000, u'8') << centred;
    QTest::newRow("right-aligned")
        << QStringLiteral("© 2002 tým Trefomat") << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("combining and wide") << QStringLiteral("5\u0301 😀 \u200F7 ｗｉｄｅ") << centred;
}

// The label lays its text out once where QLabel::sizeHint lays it out several times; the
// size must be QLabel's all the same.
void TestAutoSizeLabel::measuresItsTextAsQLabelDoes()
{
    QFETCH(const QString, text);
    QFETCH(const int, alignment);

    QWidget window;
    AutoSizeLabel label(QString(), Box, &window);
    QLabel plain(&window);
    for (QLabel *each : { static_cast<QLabel *>(&label), &plain }) {
        each->setFont(statusFont());
        each->setTextFormat(Qt::PlainText);
        each->setAlignment(Qt::Alignment(alignment));
    }
    window.show();
    label.setText(text);
    plain.setText(text);
    QCOMPARE(label.sizeHint(), plain.sizeHint());
    QCOMPARE(label.geometry(), QRect(Box.topLeft(), plain.sizeHint().expandedTo(Box.size())));
}

// Ten million characters, as from a paste: the label reaches far beyond the window, keeps
// its left edge and shows the text's beginning there.
void TestAutoSizeLabel::drawsTheBeginningOfAHugeText()
{
    QWidget window;
    window.resize(304, 125);
    AutoSizeLabel label(QString(), Box, &window);
    label.setFont(statusFont());
    label.setAlignment(Qt::AlignCenter);
    window.show();
    const QString beginning = QStringLiteral("Číslo ");
    label.setText(beginning + QString(10000000, u'7'));
    QCOMPARE(label.x(), Box.x());
    QVERIFY(label.width() > 100 * window.width());

    // What a label of Qt's own shows of the same beginning, where the window can show it.
    QLabel plain(beginning + QString(100, u'7'), &window);
    plain.setFont(label.font());
    plain.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    plain.setGeometry(Box.x(), Box.y(), window.width() - Box.x(), label.height());
    QCOMPARE(label.grab(plain.rect()).toImage(), plain.grab().toImage());
}

void TestAutoSizeLabel::measuresLongTextsOfWholeCharacters_data()
{
    QTest::addColumn<QString>("between");

    // Measured whole, a text this long is cut by Qt itself every 4096 characters; here
    // that falls between pairs. The digits put a pair across the label's own cut too.
    QTest::newRow("no digit") << QString();
    QTest::newRow("one digit") << QStringLiteral("7");
    QTest::newRow("two digits") << QStringLiteral("77");
    QTest::newRow("three digits") << QStringLiteral("777");
}

// As wide as its characters one after another: half a character on either side of a cut
// would be measured as two missing characters.
void TestAutoSizeLabel::measuresLongTextsOfWholeCharacters()
{
    QFETCH(const QString, between);

    const QString face = QStringLiteral("😀");
    const QString text = face.repeated(32768 - 256) + between + face.repeated(10000);
    QWidget window;
    AutoSizeLabel label(QString(), Box, &window);
    // Whole pixels for every character, so that their sum is exact.
    QFont dejaVu(QStringLiteral("DejaVu Sans"));
    dejaVu.setPixelSize(13);
    dejaVu.setHintingPreference(QFont::PreferFullHinting);
    label.setFont(dejaVu);
    window.show();
    label.setText(text);
    const QFontMetrics metrics(dejaVu);
    const int characters = ((32768 - 256 + 10000) * metrics.horizontalAdvance(face))
        + (int(between.size()) * metrics.horizontalAdvance(u'7'));
    QCOMPARE(label.width(), characters);
}

QTEST_MAIN(TestAutoSizeLabel)
#include "tst_autosizelabel.moc"
