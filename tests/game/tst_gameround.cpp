/*
 * Plays rounds of the number game on a real form and compares the texts of its widgets after each
 * step. A fake runtime stands in for the surroundings: it hands out the random number, sets the
 * locale in which a guess is read and logs the beeps. A round has to be started with
 * Command1_Click before Command5_Click judges what stands in Text1. The answer then shows in
 * Hlaska1 and the count of attempts in Label2, while Cislo1 holds the target. Every test builds
 * its own form and runtime, so no round leaks into the next test.
 */
#include "fakeruntime.h"

#include "game/command1_click.h"
#include "game/command5_click.h"
#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QPushButton>
#include <QTest>

// Qt Test runs the private slots as tests and feeds each from the slot of the same name ending in
// _data, if there is one. newRound stands under plain private, so it is not taken for a test.
class TestGameRound : public QObject
{
    Q_OBJECT

private slots:
    void newRoundDrawsATargetFrom0To99_data();
    void newRoundDrawsATargetFrom0To99();
    void newRoundInTheMiddleStartsAfresh();
    void answersEveryGuess_data();
    void answersEveryGuess();
    void countsEveryAttemptUpToTheWin();
    void emptyGuessIsZero();
    void winEndsTheRoundUntilTheNextOne();

private:
    // A new round whose target is the given number.
    static void newRound(Form1 &form, FakeRuntime &runtime, int target);
};

void TestGameRound::newRound(Form1 &form, FakeRuntime &runtime, int target)
{
    // The draw is multiplied by 100 and cut to a whole number, so target 45 becomes 0.455, then
    // 45.5, then 45. The added half keeps the product away from a whole number: 0.29 * 100 gives
    // 28.999999999999996 in doubles, which would be cut to 28.
    runtime.randoms = { (target + 0.5) / 100 };
    Command1_Click(form, runtime);
}

void TestGameRound::newRoundDrawsATargetFrom0To99_data()
{
    QTest::addColumn<double>("random");
    QTest::addColumn<QString>("target");

    QTest::newRow("lowest") << 0.0 << "0";
    // 0.379 * 100 is 37.9, which rounding to the nearest would turn into 38. In the next row the
    // same mistake would give 100, a target outside the range.
    QTest::newRow("rounded down") << 0.379 << "37";
    QTest::newRow("highest") << 0.9999999999 << "99";
}

void TestGameRound::newRoundDrawsATargetFrom0To99()
{
    QFETCH(const double, random);
    QFETCH(const QString, target);

    Form1 form;
    FakeRuntime runtime;
    // The row supplies the raw draw, so newRound, which works one out from a target, is of no use
    // here.
    runtime.randoms = { random };
    Command1_Click(form, runtime);

    QCOMPARE(form.Cislo1->text(), target);
    QCOMPARE(form.Label2->text(), QStringLiteral("0"));
    QCOMPARE(form.Hlaska1->text(), QStringLiteral("Jaké je to číslo ?"));
    QCOMPARE(form.Text1->text(), QStringLiteral("0"));
    QVERIFY(form.Command5->isEnabled());
    // Starting a round logs nothing, so the beeps other tests find in the log come from their
    // guesses alone.
    QCOMPARE(runtime.log, QStringList());
}

void TestGameRound::newRoundInTheMiddleStartsAfresh()
{
    Form1 form;
    FakeRuntime runtime;
    // The first round leaves a trace in each widget checked below: a count of two, an answer, the
    // guess 50 and the target 45. A second target of 12 shows that the old one is replaced.
    newRound(form, runtime, 45);
    form.Text1->setText(QStringLiteral("50"));
    Command5_Click(form, runtime);
    Command5_Click(form, runtime);

    newRound(form, runtime, 12);
    QCOMPARE(form.Label2->text(), QStringLiteral("0"));
    QCOMPARE(form.Hlaska1->text(), QStringLiteral("Jaké je to číslo ?"));
    QCOMPARE(form.Text1->text(), QStringLiteral("0"));
    QCOMPARE(form.Cislo1->text(), QStringLiteral("12"));
    QVERIFY(form.Command5->isEnabled());
}

void TestGameRound::answersEveryGuess_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("guess");
    QTest::addColumn<QString>("answer");

    // A double ends near 1.8e308, so 400 digits overflow it. Such a guess still has to be called
    // out of range, unlike the word "inf", which is no number.
    const QString nines(400, u'9');
    QTest::newRow("right") << "C" << 37 << "37" << QStringLiteral("Vítězství je Vaše na 1. pokus");
    QTest::newRow("too high") << "C" << 45 << "50" << QStringLiteral("50 to není zkuste ubrat !");
    QTest::newRow("too low") << "C" << 45 << "9" << QStringLiteral("9 to není zkuste přidat !");
    QTest::newRow("100") << "C" << 45 << "100" << QStringLiteral("Číslo 100 je mimo rozsah !");
    QTest::newRow("-1") << "C" << 45 << "-1" << QStringLiteral("Číslo -1 je mimo rozsah !");
    // The upper bound is 99 itself, not anything below 100. Cutting 99.5 to 99 before judging it
    // would make it win here.
    QTest::newRow("99.5") << "C" << 99 << "99.5" << QStringLiteral("Číslo 99.5 je mimo rozsah !");
    QTest::newRow("lowest bound") << "C" << 0 << "0"
                                  << QStringLiteral("Vítězství je Vaše na 1. pokus");
    QTest::newRow("highest bound")
        << "C" << 99 << "99" << QStringLiteral("Vítězství je Vaše na 1. pokus");
    QTest::newRow("05") << "C" << 5 << "05" << QStringLiteral("Vítězství je Vaše na 1. pokus");
    QTest::newRow("-0 is 0") << "C" << 0 << "-0" << QStringLiteral("Vítězství je Vaše na 1. pokus");
    // Minus zero lies within the range and compares as 0, so it is too low for 1. The answer still
    // quotes the sign as typed.
    QTest::newRow("-0 is no negative")
        << "C" << 1 << "-0" << QStringLiteral("-0 to není zkuste přidat !");
    // Cut to a whole number, -0.5 would become 0 and win. It has to be judged as the negative
    // number it is.
    QTest::newRow("-0.5") << "C" << 0 << "-0.5" << QStringLiteral("Číslo -0.5 je mimo rozsah !");
    QTest::newRow("half above 0") << "C" << 0 << "0.5"
                                  << QStringLiteral("0.5 to není zkuste ubrat !");
    QTest::newRow("just inside 99")
        << "C" << 99 << "98.5" << QStringLiteral("98.5 to není zkuste přidat !");
    QTest::newRow("99.01 is beyond 99")
        << "C" << 98 << "99.01" << QStringLiteral("Číslo 99.01 je mimo rozsah !");
    QTest::newRow("99 as an exponent")
        << "C" << 99 << "9.9e1" << QStringLiteral("Vítězství je Vaše na 1. pokus");
    QTest::newRow("100 as an exponent")
        << "C" << 99 << "1e2" << QStringLiteral("Číslo 1e2 je mimo rozsah !");
    QTest::newRow("1e300") << "C" << 99 << "1e300"
                           << QStringLiteral("Číslo 1e300 je mimo rozsah !");
    QTest::newRow("-1e300") << "C" << 0 << "-1e300"
                            << QStringLiteral("Číslo -1e300 je mimo rozsah !");
    QTest::newRow("cs_CZ -0,5") << "cs_CZ" << 0 << "-0,5"
                                << QStringLiteral("Číslo -0,5 je mimo rozsah !");
    QTest::newRow("cs_CZ 99,5") << "cs_CZ" << 99 << "99,5"
                                << QStringLiteral("Číslo 99,5 je mimo rozsah !");
    QTest::newRow("fraction never wins")
        << "C" << 37 << "37.5" << QStringLiteral("37.5 to není zkuste ubrat !");
    QTest::newRow("cs_CZ comma") << "cs_CZ" << 6 << "7,0"
                                 << QStringLiteral("7,0 to není zkuste ubrat !");
    QTest::newRow("cs_CZ comma wins")
        << "cs_CZ" << 7 << "7,0" << QStringLiteral("Vítězství je Vaše na 1. pokus");
    // In the Czech locale the comma is the decimal sign and the point has no place in a number, so
    // 7.0 is refused although the target is 7.
    QTest::newRow("cs_CZ point") << "cs_CZ" << 7 << "7.0" << QStringLiteral("7.0 není číslo !");
    // A double keeps about 16 significant digits and would round this guess to exactly 45, a win.
    // The expected answer requires the comparison to heed the digits as typed. The same holds for
    // the next two rows, which would round to 45 and 99.
    QTest::newRow("a hair above the target")
        << "cs_CZ" << 45 << "45,00000000000000000001"
        << QStringLiteral("45,00000000000000000001 to není zkuste ubrat !");
    QTest::newRow("a hair below the target")
        << "cs_CZ" << 45 << "44,99999999999999999999"
        << QStringLiteral("44,99999999999999999999 to není zkuste přidat !");
    QTest::newRow("a hair above 99")
        << "cs_CZ" << 99 << "99,000000000000000000001"
        << QStringLiteral("Číslo 99,000000000000000000001 je mimo rozsah !");
    // This is 1e-401, far below the smallest double of about 4.9e-324, so it would become 0 when
    // converted. Against target 0 it must be too high, and with a minus sign out of range, though
    // plain -0 wins.
    const QString tiny = QStringLiteral("0,") + QString(400, u'0') + u'1';
    QTest::newRow("tiny above 0") << "cs_CZ" << 0 << tiny
                                  << (tiny + QStringLiteral(" to není zkuste ubrat !"));
    QTest::newRow("tiny below 0") << "cs_CZ" << 0 << (u'-' + tiny)
                                  << (QStringLiteral("Číslo -") + tiny
                                      + QStringLiteral(" je mimo rozsah !"));
    QTest::newRow("tiny exponent")
        << "C" << 5 << "1e-400" << QStringLiteral("1e-400 to není zkuste přidat !");
    // Converted to a double this would be -0, which wins against 0 in an earlier row. The sign
    // counts as soon as one digit other than zero follows it.
    QTest::newRow("tiny negative exponent")
        << "C" << 0 << "-1e-400" << QStringLiteral("Číslo -1e-400 je mimo rozsah !");
    // Floating-point parsers commonly accept "nan" and "inf" as values. Here both are words like
    // any other.
    QTest::newRow("nan") << "C" << 45 << "nan" << QStringLiteral("nan není číslo !");
    QTest::newRow("inf") << "C" << 45 << "inf" << QStringLiteral("inf není číslo !");
    QTest::newRow("letters") << "C" << 45 << "abc" << QStringLiteral("abc není číslo !");
    QTest::newRow("too large to hold")
        << "C" << 45 << nines
        << (QStringLiteral("Číslo ") + nines + QStringLiteral(" je mimo rozsah !"));
    QTest::newRow("markup") << "C" << 45 << "<b>5</b>" << QStringLiteral("<b>5</b> není číslo !");
    // Blanks are text: unlike the empty guess they are not read as 0, the field keeps them,
    // and the answer quotes them. Around a number they are passed over, and the number judged.
    QTest::newRow("one blank") << "C" << 0 << " " << QStringLiteral("  není číslo !");
    // The answer holds one blank more than the guess: the three typed and the one that begins the
    // phrase after it.
    QTest::newRow("three blanks") << "C" << 0 << "   " << QStringLiteral("    není číslo !");
    QTest::newRow("tab") << "C" << 0 << "\t" << QStringLiteral("\t není číslo !");
    QTest::newRow("no-break space")
        << "cs_CZ" << 0 << "\u00A0" << QStringLiteral("\u00A0 není číslo !");
    QTest::newRow("blanks around the target")
        << "C" << 5 << " 5 " << QStringLiteral("Vítězství je Vaše na 1. pokus");
    QTest::newRow("blanks around a low guess")
        << "C" << 45 << " 5 " << QStringLiteral(" 5  to není zkuste přidat !");
    QTest::newRow("blank before a high guess")
        << "cs_CZ" << 45 << "   50" << QStringLiteral("   50 to není zkuste ubrat !");
    QTest::newRow("blank after zero")
        << "C" << 0 << "0 " << QStringLiteral("Vítězství je Vaše na 1. pokus");
    // The quoted guess brings its own blanks, hence two on each side of 100 in the answer.
    QTest::newRow("blanks around 100")
        << "C" << 45 << " 100 " << QStringLiteral("Číslo  100  je mimo rozsah !");
    QTest::newRow("blank between digits")
        << "C" << 45 << "4 5" << QStringLiteral("4 5 není číslo !");
    QTest::newRow("blank after the sign")
        << "C" << 45 << "- 1" << QStringLiteral("- 1 není číslo !");
}

void TestGameRound::answersEveryGuess()
{
    QFETCH(const QString, locale);
    QFETCH(const int, target);
    QFETCH(const QString, guess);
    QFETCH(const QString, answer);

    Form1 form;
    FakeRuntime runtime;
    runtime.locale = QLocale(locale);
    newRound(form, runtime, target);
    form.Text1->setText(guess);
    Command5_Click(form, runtime);

    QCOMPARE(form.Hlaska1->text(), answer);
    QCOMPARE(form.Label2->text(), QStringLiteral("1"));
    QCOMPARE(runtime.log, QStringList { QStringLiteral("beep") });
    // The entry keeps the guess as typed. This holds for every row because none has an empty
    // guess, which would be replaced by 0 and has a test of its own.
    QCOMPARE(form.Text1->text(), guess);
    // The expected answer decides whether the round is won. It equals the one shown, as the
    // comparison above has already made sure.
    const bool won = answer.startsWith(QStringLiteral("Vítězství"));
    QCOMPARE(form.Command5->isEnabled(), !won);
    if (won)
        return;

    // The round goes on, the guess counted among its attempts.
    form.Text1->setText(QString::number(target));
    // The target is written in plain digits, which read alike in both locales. Winning on attempt
    // 2 shows that the first guess counted even if it was out of range or no number.
    Command5_Click(form, runtime);
    QCOMPARE(form.Hlaska1->text(), QStringLiteral("Vítězství je Vaše na 2. pokus"));
}

void TestGameRound::countsEveryAttemptUpToTheWin()
{
    Form1 form;
    FakeRuntime runtime;
    newRound(form, runtime, 37);
    // One guess of each kind: beyond the range, no number, negative, too high, empty and right.
    // All six count and each beeps once, so the win comes on attempt 6.
    const QStringList guesses { "100", "abc", "-5", "50", "", "37" };
    for (const QString &guess : guesses) {
        form.Text1->setText(guess);
        Command5_Click(form, runtime);
    }
    QCOMPARE(form.Hlaska1->text(), QStringLiteral("Vítězství je Vaše na 6. pokus"));
    QCOMPARE(form.Label2->text(), QStringLiteral("6"));
    QCOMPARE(runtime.log, QStringList(guesses.size(), QStringLiteral("beep")));
}

void TestGameRound::emptyGuessIsZero()
{
    Form1 form;
    FakeRuntime runtime;
    // With 5 as the target, the 0 put in place of the empty guess is too low, so the answer quotes
    // it. Target 0 would give a win, whose text does not show the guess.
    newRound(form, runtime, 5);
    form.Text1->clear();
    Command5_Click(form, runtime);
    QCOMPARE(form.Text1->text(), QStringLiteral("0"));
    QCOMPARE(form.Hlaska1->text(), QStringLiteral("0 to není zkuste přidat !"));
}

void TestGameRound::winEndsTheRoundUntilTheNextOne()
{
    Form1 form;
    FakeRuntime runtime;
    newRound(form, runtime, 20);
    form.Text1->setText(QStringLiteral("20"));
    Command5_Click(form, runtime);
    QVERIFY(!form.Command5->isEnabled());
    QCOMPARE(form.Cislo1->text(), QStringLiteral("20"));
    QCOMPARE(form.Label2->text(), QStringLiteral("1"));

    // The win has disabled Command5, and starting another round is what enables it again.
    newRound(form, runtime, 21);
    QVERIFY(form.Command5->isEnabled());
}

// The form is made of widgets, which need an application object before they are built. This main
// creates it.
QTEST_MAIN(TestGameRound)
#include "tst_gameround.moc"
