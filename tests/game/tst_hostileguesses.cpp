/*
 * Feeds the number game guesses of unusual size, script and form, and checks that each is answered
 * and that the round can still be won. Short cases are put straight into the entry, the longest go
 * through the clipboard and a key press, and a long random game mixes both starts and guesses. In
 * each test Command1_Click draws the target from the fake runtime's random number before
 * Command5_Click judges the entry. The form's labels and button are then compared with what the
 * test expects.
 */
#include "fakeruntime.h"

#include "game/command1_click.h"
#include "game/command5_click.h"
#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

// Whatever a player can paste gets a defined answer, and the round goes on.
class TestHostileGuesses : public QObject
{
    Q_OBJECT

private slots:
    void answersWhateverIsPasted_data();
    void answersWhateverIsPasted();
    void answersALongPasteExactly_data();
    void answersALongPasteExactly();
    void survivesALongRandomGame();
};

void TestHostileGuesses::answersWhateverIsPasted_data()
{
    // The suffix is the end of the expected answer, which tells the kind of verdict. The quoted
    // part is compared with the entry instead, as the entry may hold a line break differently from
    // the way it was given.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("guess");
    QTest::addColumn<QString>("suffix");

    const QString outOfRange = QStringLiteral(" je mimo rozsah !");
    const QString noNumber = QStringLiteral(" není číslo !");
    QTest::newRow("a megabyte of nines") << "C" << QString(1 << 20, u'9') << outOfRange;
    QTest::newRow("a megabyte of letters") << "C" << QString(1 << 20, u'x') << noNumber;
    // The length of 2 is given because a NUL would otherwise end the string, leaving a plain 5.
    QTest::newRow("NUL") << "C" << QString::fromUtf16(u"5\0", 2) << noNumber;
    QTest::newRow("right-to-left mark") << "C" << QStringLiteral("\u200F5") << noNumber;
    QTest::newRow("combining accent") << "C" << QStringLiteral("5\u0301") << noNumber;
    QTest::newRow("emoji") << "C" << QStringLiteral("😀") << noNumber;
    QTest::newRow("line break") << "C" << QStringLiteral("5\n6") << noNumber;
    QTest::newRow("markup") << "C" << QStringLiteral("<img src=\"x\">") << noNumber;
    // The Unicode minus sign counts as a sign, so this is -5 and out of range rather than no
    // number.
    QTest::newRow("U+2212 minus") << "C" << QStringLiteral("\u22125") << outOfRange;
    // The comma groups thousands here, which makes 1000. Read as a decimal comma it would be 1,
    // which is within the range. The Czech row groups with a no-break space instead.
    QTest::newRow("C thousands") << "C" << QStringLiteral("1,000") << outOfRange;
    QTest::newRow("en_US thousands") << "en_US" << QStringLiteral("1,000") << outOfRange;
    QTest::newRow("cs_CZ thousands") << "cs_CZ" << QStringLiteral("1\u00A0000") << outOfRange;
}

void TestHostileGuesses::answersWhateverIsPasted()
{
    QFETCH(const QString, locale);
    QFETCH(const QString, guess);
    QFETCH(const QString, suffix);

    Form1 form;
    FakeRuntime runtime;
    runtime.locale = QLocale(locale);
    // 0.455 * 100 is 45.5, cut to the target 45, which the second guess below hits.
    runtime.randoms = { 0.455 };
    Command1_Click(form, runtime);
    form.Text1->setText(guess);
    Command5_Click(form, runtime);

    QVERIFY(form.Hlaska1->text().endsWith(suffix));
    QVERIFY(form.Hlaska1->text().contains(form.Text1->text()));

    form.Text1->setText(QStringLiteral("45"));
    Command5_Click(form, runtime);
    QCOMPARE(form.Hlaska1->text(), QStringLiteral("Vítězství je Vaše na 2. pokus"));
}

void TestHostileGuesses::answersALongPasteExactly_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("answer");

    const QString nines(2000000, u'9');
    QTest::newRow("two million nines")
        << nines << QStringLiteral("Číslo ") + nines + QStringLiteral(" je mimo rozsah !");
    // The emoji takes two UTF-16 units, so the text is 2,000,003 units long. Placed in the middle,
    // it and the accented letter show whether a long answer keeps its characters intact away from
    // its ends.
    const QString letters = QString(1000000, u'x') + QStringLiteral("😀ř") + QString(1000000, u'y');
    QTest::newRow("two million letters") << letters << letters + QStringLiteral(" není číslo !");
    // The line break arrives in the entry as a single blank. A blank between digits makes the
    // guess no number, though the nines alone would be out of range.
    QTest::newRow("a long guess over two lines")
        << nines + QStringLiteral("\r\n1") << nines + QStringLiteral(" 1 není číslo !");
}

// Pasted with Ctrl+V into the entry, a guess of millions of characters is answered with
// every one of them, as it stands in the entry.
void TestHostileGuesses::answersALongPasteExactly()
{
    QFETCH(const QString, pasted);
    QFETCH(const QString, answer);

    Form1 form;
    FakeRuntime runtime;
    runtime.randoms = { 0.455 };
    Command1_Click(form, runtime);
    // A new round leaves 0 in the entry. Selecting it lets the paste replace it instead of joining
    // it.
    form.Text1->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(form.Text1, Qt::Key_V, Qt::ControlModifier);
    Command5_Click(form, runtime);
    QCOMPARE(form.Hlaska1->text(), answer);
}

// Rounds and guesses at random, checking after every step what must always hold.
void TestHostileGuesses::survivesALongRandomGame()
{
    Form1 form;
    FakeRuntime runtime;
    // The fixed seed repeats the same game on each run, so a failing step can be reached again.
    QRandomGenerator random(20021201);
    const QStringList odd { "", "abc", "99,5", "99.5", "-0.5", "1e3", "nan", QString(300, u'9') };
    // The test keeps its own account of the round in these two variables and holds the form
    // against it after every step. Starting with no round in play forces the first step to begin
    // one.
    bool playing = false;
    int guesses = 0;
    for (int step = 0; step < 20000; ++step) {
        // A won round must be followed by a new one, as Command5 is then disabled. One step in 20
        // on average also restarts a round that is still going.
        if (!playing || random.bounded(20) == 0) {
            runtime.randoms = { random.generateDouble() };
            Command1_Click(form, runtime);
            playing = true;
            guesses = 0;
        } else {
            // Kind 0 picks an odd text, kind 1 a number with a half, and kinds 2 and 3 a whole
            // number. The numbers run from -20 to 119, or from -19.5 to 119.5 with the half, so
            // they pass both bounds of the range.
            const int kind = random.bounded(4);
            form.Text1->setText(
                kind == 0 ? odd.at(random.bounded(int(odd.size())))
                          : QString::number(random.bounded(-20, 120) + (kind == 1 ? 0.5 : 0)));
            Command5_Click(form, runtime);
            ++guesses;
            playing = !form.Hlaska1->text().startsWith(QStringLiteral("Vítězství"));
        }
        QCOMPARE(form.Label2->text(), QString::number(guesses));
        QCOMPARE(form.Command5->isEnabled(), playing);
        // toInt returns 0 for text that is no whole number, which would pass for a target. The
        // flag tells the two apart.
        bool whole = false;
        const int target = form.Cislo1->text().toInt(&whole);
        QVERIFY(whole && target >= 0 && target <= 99);
    }
}

QTEST_MAIN(TestHostileGuesses)
#include "tst_hostileguesses.moc"
