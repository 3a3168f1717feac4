#include "widgets/entrytext.h"

#include <QTest>

// The entry's text alone, without a field: moves, words and the history at lengths no
// widget test could type, against values each case states.
class TestEntryText : public QObject
{
    Q_OBJECT

private slots:
    void collapsesASelectionAsTheKeysHaveIt_data();
    void collapsesASelectionAsTheKeysHaveIt();
    void findsWordsAcrossTheWholeText_data();
    void findsWordsAcrossTheWholeText();
    void undoesTheLastEditOfALongText();
    void keepsARoundOfGuessesBounded();
};

void TestEntryText::collapsesASelectionAsTheKeysHaveIt_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("collapse");
    QTest::addColumn<qsizetype>("fromTheEnd");

    // After End and Shift+Left three times the selection is the last three characters, the
    // cursor at its start.
    for (const qsizetype length : { qsizetype(20), qsizetype(10001), qsizetype(1000000) }) {
        const QByteArray size = QByteArray::number(length);
        QTest::addRow("%s, Right collapsing", size.data())
            << length << true << true << qsizetype(0);
        QTest::addRow("%s, Left collapsing", size.data())
            << length << false << true << qsizetype(3);
        QTest::addRow("%s, Right moving on", size.data())
            << length << true << false << qsizetype(2);
        QTest::addRow("%s, Left moving on", size.data())
            << length << false << false << qsizetype(4);
    }
}

void TestEntryText::collapsesASelectionAsTheKeysHaveIt()
{
    QFETCH(const qsizetype, length);
    QFETCH(const bool, forward);
    QFETCH(const bool, collapse);
    QFETCH(const qsizetype, fromTheEnd);

    EntryText text;
    text.setText(QString(length, u'5'));
    for (int i = 0; i < 3; ++i)
        text.characterBackward(true);
    if (forward)
        text.moveToNextCharacter(collapse);
    else
        text.moveToPreviousCharacter(collapse);
    QCOMPARE(text.cursor(), length - fromTheEnd);
    QVERIFY(!text.hasSelectedText());
}

void TestEntryText::findsWordsAcrossTheWholeText_data()
{
    QTest::addColumn<qsizetype>("digits");

    QTest::newRow("ten") << qsizetype(10);
    QTest::newRow("10 002") << qsizetype(10002);
    QTest::newRow("a million") << qsizetype(1000000);
}

// A number of any length is one word: Ctrl+Left from its end reaches its start, a double
// click in it selects it whole.
void TestEntryText::findsWordsAcrossTheWholeText()
{
    QFETCH(const qsizetype, digits);

    EntryText text;
    text.setText(QStringLiteral("1 ") + QString(digits, u'7') + QStringLiteral(" 2"));
    text.end(false);
    text.wordBackward(false);
    QCOMPARE(text.cursor(), digits + 3);
    text.wordBackward(false);
    QCOMPARE(text.cursor(), 2);
    text.wordForward(false);
    QCOMPARE(text.cursor(), digits + 3);

    text.selectWordAt(2 + (digits / 2));
    QCOMPARE(text.selectionStart(), 2);
    QCOMPARE(text.selectionEnd(), digits + 2);
    QCOMPARE(text.selectedText(), QString(digits, u'7'));
}

// A long paste, End, Backspace: Ctrl+Z takes back the Backspace alone, Ctrl+Shift+Z brings
// it back, and a second Ctrl+Z the paste.
void TestEntryText::undoesTheLastEditOfALongText()
{
    const QString pasted(100000, u'3');
    EntryText text;
    text.paste(pasted);
    text.end(false);
    text.backspace();
    QCOMPARE(text.text(), QString(99999, u'3'));
    text.undo();
    QCOMPARE(text.text(), pasted);
    QCOMPARE(text.cursor(), 100000);
    text.redo();
    QCOMPARE(text.text(), QString(99999, u'3'));
    text.undo();
    text.undo();
    QCOMPARE(text.text(), QString());
    text.redo();
    QCOMPARE(text.text(), pasted);
}

namespace {

// A guess as a player types it in the field the game leaves the last one in: all of it
// selected, two digits over it.
void guess(EntryText &text, int number)
{
    text.selectAll();
    const QString digits = QString::number(number % 100);
    for (const QChar digit : digits)
        text.insert(digit);
}

} // namespace

// The history of a round of a hundred thousand guesses holds no more steps than after a
// thousand, and Ctrl+Z still takes back the typing of the last guess, the one before it
// selected again.
void TestEntryText::keepsARoundOfGuessesBounded()
{
    EntryText text;
    text.setText(QStringLiteral("0"));
    for (int i = 1; i <= 1000; ++i)
        guess(text, i);
    const qsizetype afterAThousand = text.historySize();
    for (int i = 1001; i <= 100000; ++i)
        guess(text, i + 3);
    QVERIFY2(text.historySize() <= afterAThousand, qPrintable(QString::number(text.historySize())));

    QCOMPARE(text.text(), QStringLiteral("3"));
    text.undo();
    QCOMPARE(text.text(), QStringLiteral("2"));
    QCOMPARE(text.selectedText(), QStringLiteral("2"));
    text.undo();
    QCOMPARE(text.text(), QStringLiteral("1"));
}

QTEST_MAIN(TestEntryText)
#include "tst_entrytext.moc"
