#include "window/autosizelabel.h"
#include "window/form1.h"
#include "window/guessedit.h"
#include "window/hiddenlabel.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

// The window as a screen reader walks it.
class TestForm1Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void namesEveryControlAPlayerUses_data();
    void namesEveryControlAPlayerUses();
    void hidesTheHiddenLabels_data();
    void hidesTheHiddenLabels();
    void guessButtonReadsAsDisabledWhenItIs();
};

void TestForm1Accessibility::namesEveryControlAPlayerUses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("accessibleName");

    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText
                            << QStringLiteral("Myslím si číslo od 0 do 99 !");
    QTest::newRow("Hlaska1") << "Hlaska1" << QAccessible::StaticText
                             << QStringLiteral("Jaké je to číslo ?");
    QTest::newRow("Text1") << "Text1" << QAccessible::EditableText
                           << QStringLiteral("Váš tip, číslo od 0 do 99");
    QTest::newRow("Command1") << "Command1" << QAccessible::Button << QStringLiteral("Nová hra");
    QTest::newRow("Command2") << "Command2" << QAccessible::Button << QStringLiteral("Nápověda");
    QTest::newRow("Command3") << "Command3" << QAccessible::Button << QStringLiteral("O hře");
    QTest::newRow("Command4") << "Command4" << QAccessible::Button << QStringLiteral("Konec hry");
    QTest::newRow("Command5") << "Command5" << QAccessible::Button << QStringLiteral("Zkus");
    QTest::newRow("Label4") << "Label4" << QAccessible::StaticText << QStringLiteral("Loading ...");
}

void TestForm1Accessibility::namesEveryControlAPlayerUses()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, accessibleName);

    Form1 form;
    form.show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Trefomat!"));
    QAccessibleInterface *control
        = QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(name));
    QCOMPARE(control->role(), role);
    QCOMPARE(control->text(QAccessible::Name), accessibleName);
    QVERIFY(!control->state().invisible);
    QCOMPARE(control->parent(), window);
}

void TestForm1Accessibility::hidesTheHiddenLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Cislo1") << "Cislo1";
    QTest::newRow("Label5") << "Label5";
    QTest::newRow("Label2") << "Label2";
}

// The target must never be read aloud, whenever the reader first looks.
void TestForm1Accessibility::hidesTheHiddenLabels()
{
    QFETCH(QString, name);

    Form1 form;
    form.show();
    auto *label = form.findChild<QLabel *>(name);
    label->setText(QStringLiteral("37"));
    QAccessibleInterface *hidden = QAccessible::queryAccessibleInterface(label);
    QVERIFY(hidden->state().invisible);
    for (QAccessible::Text text :
         { QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help })
        QCOMPARE(hidden->text(text), QString());
    label->setText(QStringLiteral("42"));
    QCOMPARE(hidden->text(QAccessible::Name), QString());
}

void TestForm1Accessibility::guessButtonReadsAsDisabledWhenItIs()
{
    Form1 form;
    for (const bool enabled : { true, false }) {
        form.Command5->setEnabled(enabled);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Command5)->state().disabled, !enabled);
    }
}

QTEST_MAIN(TestForm1Accessibility)
#include "tst_form1_accessibility.moc"
