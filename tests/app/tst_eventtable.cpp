/*
 * Checks that bindEvents connects the form's signals, buttons and shortcuts to handlers that act
 * on the runtime. A FakeRuntime stands in for the real one and logs tones, boxes and the end of
 * the program, so nothing blocks or quits. The tests trigger an event and then compare that log,
 * together with the state of the form, with what the handler should leave.
 */
#include "fakeruntime.h"

#include "app/eventtable.h"
#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
// The entry is handed to QTest as the QWidget it is, which needs the whole class; the include
// cleaner counts no conversion to a base.
#include "widgets/guessedit.h" // NOLINT(misc-include-cleaner)
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestEventTable : public QObject
{
    Q_OBJECT

private slots:
    void bindsEveryEventToItsHandler();
    void buttonActsOnlyWhenReleasedOverIt_data();
    void buttonActsOnlyWhenReleasedOverIt();
    void shortcutTakesItsButtonsPath_data();
    void shortcutTakesItsButtonsPath();
};

namespace {

// What any of the handlers leaves behind.
QStringList traces(const Form1 &form, const FakeRuntime &runtime)
{
    // The log alone is not enough: a new round logs nothing and shows only in the labels and in
    // whether Command5 is enabled.
    return runtime.log
        + QStringList { form.Label2->text(), form.Cislo1->text(), form.Hlaska1->text(),
                        form.Command5->isEnabled() ? QStringLiteral("Zkus enabled")
                                                   : QStringLiteral("Zkus disabled") };
}

} // namespace

// Each event, in the order the table lists them, and what its handler leaves behind.
void TestEventTable::bindsEveryEventToItsHandler()
{
    Form1 form;
    FakeRuntime runtime;
    bindEvents(form, runtime);

    emit form.Load();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("box Start"));
    // The form has not been shown yet, but close() sends its close event to a hidden widget too.
    form.close();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("box Konec"));
    // Command1 has to come before Command5 is clicked below, because click() does nothing on a
    // disabled button.
    form.Command1->click();
    QVERIFY(form.Command5->isEnabled());
    form.Command2->click();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("box Nápověda"));
    form.Command3->click();
    // Three boxes came before this click, Start, Konec and Nápověda; Command3 adds five of its
    // own.
    QCOMPARE(runtime.boxes.size(), 3 + 5);
    form.Command4->click();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("end"));
    runtime.log.clear();
    form.Command5->click();
    QCOMPARE(runtime.log, QStringList { QStringLiteral("beep") });
    form.show();
    // The time may reach the label after show() has returned, so it is polled for up to a second.
    QTRY_COMPARE_WITH_TIMEOUT(form.Label4->text(), runtime.time, 1000);
}

void TestEventTable::buttonActsOnlyWhenReleasedOverIt_data()
{
    QTest::addColumn<QString>("button");
    // The row name doubles as the object name by which findChild looks up the button.
    for (const char *button : { "Command1", "Command2", "Command3", "Command4", "Command5" })
        QTest::newRow(button) << button;
}

// As on any push button: a press that slides off before the release does nothing.
void TestEventTable::buttonActsOnlyWhenReleasedOverIt()
{
    QFETCH(const QString, button);

    Form1 form;
    FakeRuntime runtime;
    bindEvents(form, runtime);
    // A disabled button ignores the mouse. Enabling it must also come before the snapshot below,
    // which records that state.
    form.Command5->setEnabled(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *push = form.findChild<QPushButton *>(button);
    const QStringList untouched = traces(form, runtime);

    QTest::mousePress(push, Qt::LeftButton);
    QCOMPARE(traces(form, runtime), untouched);
    // The point is relative to the button, so this release falls above and to the left of it.
    QTest::mouseRelease(push, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(traces(form, runtime), untouched);

    // A full press and release must leave a trace, which proves that the unchanged state above was
    // not just a handler missing altogether.
    QTest::mousePress(push, Qt::LeftButton);
    QTest::mouseRelease(push, Qt::LeftButton);
    QVERIFY(traces(form, runtime) != untouched);
}

void TestEventTable::shortcutTakesItsButtonsPath_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("log");

    const QStringList help { QStringLiteral("beep"), QStringLiteral("box Nápověda") };
    const QStringList quit { QStringLiteral("beep"), QStringLiteral("box Konec"),
                             QStringLiteral("end") };
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << "Command2" << help;
    // A new round logs nothing, so for this row the comparison of traces at the end does the real
    // work.
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "Command1" << QStringList();
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "Command4" << quit;
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << "Command4" << quit;
}

// The key leaves behind what a click of its button does: the tone, the box, the end, the
// new round with "Zkus" enabled.
void TestEventTable::shortcutTakesItsButtonsPath()
{
    QFETCH(const int, key);
    QFETCH(const Qt::KeyboardModifiers, modifiers);
    QFETCH(const QString, button);
    QFETCH(const QStringList, log);

    QStringList byClick;
    QStringList byKey;
    // The click and the key each get a new form and runtime, so neither sees what the other left.
    for (QStringList *traced : { &byClick, &byKey }) {
        Form1 form;
        FakeRuntime runtime;
        // Both passes draw the same random number, otherwise two new rounds could differ by
        // chance.
        runtime.randoms = { 0.42 };
        bindEvents(form, runtime);
        form.show();
        // Qt delivers shortcuts only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        runtime.log.clear();
        if (traced == &byClick)
            form.findChild<QPushButton *>(button)->click();
        else
            QTest::keyClick(form.Text1, Qt::Key(key), modifiers);
        QCOMPARE(runtime.log, log);
        *traced = traces(form, runtime);
    }
    QCOMPARE(byKey, byClick);
}

QTEST_MAIN(TestEventTable)
#include "tst_eventtable.moc"
