#include "fakeruntime.h"

#include "widgets/autosizelabel.h"
#include "window/form1.h"
#include "window/timer1_timer.h"

#include <QTest>
#include <QTimer>

class TestTimer1Timer : public QObject
{
    Q_OBJECT

private slots:
    void ticksEveryHalfSecondFromCreation();
    void showsTheTimeOfDay();
    void ticksReachTheClockOnceTheWindowIsShown();
};

void TestTimer1Timer::ticksEveryHalfSecondFromCreation()
{
    Form1 form;
    QCOMPARE(form.Timer1->interval(), 500);
    QVERIFY(form.Timer1->isActive());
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
