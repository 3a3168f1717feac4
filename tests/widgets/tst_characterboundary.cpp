#include "widgets/characterboundary.h"

#include <QTest>

class TestCharacterBoundary : public QObject
{
    Q_OBJECT

private slots:
    void cutsOnlyBetweenCharacters_data();
    void cutsOnlyBetweenCharacters();
};

void TestCharacterBoundary::cutsOnlyBetweenCharacters_data()
{
    QTest::addColumn<QString>("text");
    // Where a cut asked for at 0, 1, 2 ... up to the text's length falls.
    QTest::addColumn<QList<qsizetype>>("cuts");

    QTest::newRow("BMP only") << QStringLiteral("7,5") << QList<qsizetype> { 0, 1, 2, 3 };
    QTest::newRow("one pair") << QStringLiteral("😀") << QList<qsizetype> { 0, 0, 2 };
    QTest::newRow("pair after a digit") << QStringLiteral("7😀") << QList<qsizetype> { 0, 1, 1, 3 };
    QTest::newRow("pair before a digit") << QStringLiteral("😀7") << QList<qsizetype> { 0, 0, 2, 3 };
    QTest::newRow("two pairs") << QStringLiteral("𝟕😀") << QList<qsizetype> { 0, 0, 2, 2, 4 };
    QTest::newRow("pairs among digits")
        << QStringLiteral("1𝟕2😀😀3") << QList<qsizetype> { 0, 1, 1, 3, 4, 4, 6, 6, 8, 9 };
}

// A piece of a text is drawn or measured alone: a cut in a pair leaves half a character on
// either side, which shows as two boxes of a missing character.
void TestCharacterBoundary::cutsOnlyBetweenCharacters()
{
    QFETCH(const QString, text);
    QFETCH(QList<qsizetype>, cuts);

    QCOMPARE(cuts.size(), text.size() + 1);
    for (qsizetype position = 0; position <= text.size(); ++position) {
        const qsizetype cut = atCharacter(text, position);
        QCOMPARE(cut, cuts[position]);
        QVERIFY(text.left(cut).isValidUtf16());
        QVERIFY(text.mid(cut).isValidUtf16());
    }
}

QTEST_MAIN(TestCharacterBoundary)
#include "tst_characterboundary.moc"
