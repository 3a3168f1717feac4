/*
 * Runs the form with the real runtime and checks the order of its message boxes, from opening to
 * either way of ending. A BoxDismisser answers the boxes and records their titles and whether the
 * main window was visible at the time. It has to exist before open(), which already brings up the
 * first box.
 */
#include "boxdismisser.h"

#include "app/eventtable.h"
#include "runtime/qtruntime.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The real program's start and both ways of ending, with real boxes that the test dismisses.
class TestEnding : public QObject
{
    Q_OBJECT

private slots:
    void startBoxComesBeforeTheWindow();
    void quitButtonShowsOneGoodbyeAndEndsTheRun();
    void closeBoxShowsOneGoodbyeAndEndsTheRun();
};

void TestEnding::startBoxComesBeforeTheWindow()
{
    QtRuntime runtime;
    Form1 form;
    bindEvents(form, runtime);
    BoxDismisser player(&form);
    form.open();

    QCOMPARE(player.titles(), QStringList { QStringLiteral("Start") });
    QVERIFY(!player.seen.first().mainWindowVisible);
    QVERIFY(form.isVisible());
    QVERIFY(!form.Label5->text().isEmpty());
}

void TestEnding::quitButtonShowsOneGoodbyeAndEndsTheRun()
{
    QtRuntime runtime;
    Form1 form;
    bindEvents(form, runtime);
    const BoxDismisser player(&form);
    form.open();
    const QSignalSpy unloads(&form, &Form1::Unload);
    // The click is queued so that it happens inside exec(); a quit requested before the event loop
    // runs would be lost.
    QTimer::singleShot(0, form.Command4, &QPushButton::click);

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(player.titles(), (QStringList { "Start", "Konec" }));
    // Ending by the button does not pass through Unload, so the goodbye is not shown a second
    // time.
    QCOMPARE(unloads.size(), 0);
    QVERIFY(!form.isVisible());
}

void TestEnding::closeBoxShowsOneGoodbyeAndEndsTheRun()
{
    QtRuntime runtime;
    Form1 form;
    bindEvents(form, runtime);
    BoxDismisser player(&form);
    form.open();
    QTimer::singleShot(0, &form, &QWidget::close);

    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(player.titles(), (QStringList { "Start", "Konec" }));
    // The goodbye comes while the window is still up, before the close takes effect.
    QVERIFY(player.seen.last().mainWindowVisible);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestEnding)
#include "tst_ending.moc"
