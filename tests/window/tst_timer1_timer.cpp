#include "fakeruntime.h"

#include "window/autosizelabel.h"
#include "window/form1.h"
#include "window/timer1_timer.h"

#include <QTest>
#include <QTimer>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestTimer1Timer : public QObject
{
    Q_OBJECT

private slots:
    void ticksEveryHalfSecondFromCreation();
    void showsTheTimeOfDay();
    void leavesTheLabelAloneWithinOneSecond();
};

void TestTimer1Timer::ticksEveryHalfSecondFromCreation()
{
    Form1 form;
    QCOMPARE(form.Timer1->interval(), 500);
    QVERIFY(form.Timer1->isActive());
}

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

void TestTimer1Timer::leavesTheLabelAloneWithinOneSecond()
{
    Form1 form;
    FakeRuntime runtime;
    form.show();
    Timer1_Timer(form, runtime);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(20);
    PaintCounter counter;
    form.Label4->installEventFilter(&counter);

    Timer1_Timer(form, runtime);
    Timer1_Timer(form, runtime);
    QTest::qWait(20);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(form.Label4->text(), runtime.time);
}

QTEST_MAIN(TestTimer1Timer)
#include "tst_timer1_timer.moc"
