#include "fakeruntime.h"

#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
#include "window/form1.h"
#include "window/timer1_timer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

class TestTimer1Timer : public QObject
{
    Q_OBJECT

private slots:
    void ticksTwiceASecond();
    void showsTheTimeOfDay();
    void ticksReachTheClockOnceTheWindowIsShown();
};

// Observed as the ticks come: a busy machine can hold a tick back but never brings one
// early, so the test waits for two ticks that came on time, and Qt's timer keeps to 5 %.
void TestTimer1Timer::ticksTwiceASecond()
{
    Form1 form;
    form.show();
    QElapsedTimer sinceShown;
    sinceShown.start();
    QList<qint64> ticks;
    QObject::connect(form.Timer1, &QTimer::timeout, &form,
                     [&] { ticks.append(sinceShown.elapsed()); });
    // The time between each tick and the one before it.
    const auto intervals = [&] {
        QList<qint64> between;
        for (qsizetype i = 1; i < ticks.size(); ++i)
            between.append(ticks[i] - ticks[i - 1]);
        return between;
    };
    const auto cameOnTime = [&] {
        const QList<qint64> between = intervals();
        return std::ranges::any_of(
            between, [](qint64 interval) { return interval >= 450 && interval <= 550; });
    };
    const auto seen = [&] {
        QStringList milliseconds;
        for (const qint64 interval : intervals())
            milliseconds.append(QString::number(interval));
        return QStringLiteral("ticks apart by ") + milliseconds.join(QStringLiteral(", "))
            + QStringLiteral(" ms");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(cameOnTime(), qPrintable(seen()), 10000);
    const QList<qint64> between = intervals();
    QVERIFY2(std::ranges::all_of(between, [](qint64 interval) { return interval >= 450; }),
             qPrintable(seen()));
}

// That a tick within the same second leaves the label alone shows only to assistive
// technology, which would hear of every rewrite: the accessibility-bus test counts them.
void TestTimer1Timer::showsTheTimeOfDay()
{
    Form1 form;
    FakeRuntime runtime;
    QCOMPARE(form.Label4->text(), QStringLiteral("Loading ..."));
    Timer1_Timer(form, runtime);
    QCOMPARE(form.Label4->text(), QStringLiteral("14:28:35"));
    runtime.time = QStringLiteral("14:28:36");
    Timer1_Timer(form, runtime);
    QCOMPARE(form.Label4->text(), QStringLiteral("14:28:36"));
}

// The ticks while the Start box is open, before the window is shown, leave the clock
// alone; screen readers would hold a label changed while hidden for one never seen.
void TestTimer1Timer::ticksReachTheClockOnceTheWindowIsShown()
{
    Form1 form;
    FakeRuntime runtime;
    QObject::connect(form.Timer1, &QTimer::timeout, &form, [&] { Timer1_Timer(form, runtime); });
    int ticks = 0;
    QObject::connect(form.Timer1, &QTimer::timeout, &form, [&] { ++ticks; });
    QTest::qWait(3 * form.Timer1->interval());
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(ticks, 0);
    QCOMPARE(form.Label4->text(), QStringLiteral("Loading ..."));
    form.show();
    QTRY_COMPARE(form.Label4->text(), runtime.time);
}

QTEST_MAIN(TestTimer1Timer)
#include "tst_timer1_timer.moc"
