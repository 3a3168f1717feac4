#include "fakeruntime.h"

#include "app/eventtable.h"
#include "window/autosizelabel.h"
#include "window/form1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestEventTable : public QObject
{
    Q_OBJECT

private slots:
    void bindsEveryEventToItsHandler();
};

// Each event, in the order the table lists them, and what its handler leaves behind.
void TestEventTable::bindsEveryEventToItsHandler()
{
    Form1 form;
    FakeRuntime runtime;
    bindEvents(form, runtime);

    emit form.Load();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("box Start"));
    form.close();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("box Konec"));
    form.Command1->click();
    QVERIFY(form.Command5->isEnabled());
    form.Command2->click();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("box Nápověda"));
    form.Command3->click();
    QCOMPARE(runtime.boxes.size(), 3 + 5);
    form.Command4->click();
    QCOMPARE(runtime.log.takeLast(), QStringLiteral("end"));
    runtime.log.clear();
    form.Command5->click();
    QCOMPARE(runtime.log, QStringList { QStringLiteral("beep") });
    QTRY_COMPARE_WITH_TIMEOUT(form.Label4->text(), runtime.time, 1000);
}

QTEST_MAIN(TestEventTable)
#include "tst_eventtable.moc"
