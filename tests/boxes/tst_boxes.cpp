/*
 * Calls the form's handlers directly, with a Form1 and a FakeRuntime in place of a running game.
 * The runtime's log gives the order of tones, boxes and the end of the run, its list of boxes
 * gives their texts and styles, and its whileShown hook lets a test look at the form while a box
 * is up. A test function builds its own form and runtime, so no state passes from one to another.
 */
#include "fakeruntime.h"

#include "boxes/command2_click.h"
#include "boxes/command3_click.h"
#include "boxes/command4_click.h"
#include "boxes/form_load.h"
#include "boxes/form_unload.h"
#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QPushButton>
#include <QTest>

using Handler = void (*)(Form1 &, Runtime &);
// Lets a handler's address be a column of test data, for addColumn and QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Handler)

namespace {

// Greeting and goodbye share this text.
const QString Credit = QStringLiteral("Tuto hru pro Vaše potěšení vyrobil\r\ntým Trefomat !");

// Everything a player's round consists of.
QStringList round(const Form1 &form)
{
    // The button's state joins the texts as a word, so that one comparison of lists covers the
    // whole round.
    return { form.Cislo1->text(), form.Label2->text(), form.Text1->text(), form.Hlaska1->text(),
             form.Command5->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled") };
}

// Gives every field that round() reads a value from mid-round that fits the others: 37 is sought
// and 30 entered, so the message asks for more. A handler that reset one of them would show up in
// the comparison.
void playSomeOfARound(Form1 &form)
{
    form.Cislo1->setText(QStringLiteral("37"));
    form.Label2->setText(QStringLiteral("2"));
    form.Text1->setText(QStringLiteral("30"));
    form.Hlaska1->setText(QStringLiteral("30 to není zkuste přidat !"));
    form.Command5->setEnabled(true);
}

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

private slots:
    void loadGreetsBeforeTheEntryAndTheStartTime();
    void saysGoodbyeOnceEitherWay_data();
    void saysGoodbyeOnceEitherWay();
    void helpExplainsTheGame();
    void aboutShowsFiveBoxesEachAfterItsTone();
    void helpAndAboutLeaveTheRoundAlone();
};

void TestBoxes::loadGreetsBeforeTheEntryAndTheStartTime()
{
    Form1 form;
    FakeRuntime runtime;
    QStringList whileOpen;
    // Runs inside Form_Load while the box is up: it notes the fields at that moment, then moves
    // the clock on, so that a start time read too early would differ from 14:28:36.
    runtime.whileShown = [&](const FakeRuntime::Box &) {
        whileOpen = { form.Label2->text(), form.Text1->text(), form.Label5->text() };
        runtime.time = QStringLiteral("14:28:36");
    };
    Form_Load(form, runtime);

    QCOMPARE(runtime.log, (QStringList { "beep", "box Start" }));
    QCOMPARE(runtime.boxes.first().text, Credit);
    QCOMPARE(runtime.boxes.first().style, MessageStyle::Exclamation);
    // While the greeting is up the entry still holds 99 and the start time is empty; the 0 and the
    // time checked below must come after the box has closed.
    QCOMPARE(whileOpen, (QStringList { "0", "99", QString() }));
    QCOMPARE(form.Text1->text(), QStringLiteral("0"));
    QCOMPARE(form.Label5->text(), QStringLiteral("14:28:36"));
}

void TestBoxes::saysGoodbyeOnceEitherWay_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QStringList>("log");

    // "Konec hry" ends the run itself; closing the window ends it when the window has gone.
    QTest::newRow("Konec hry") << &Command4_Click << QStringList { "beep", "box Konec", "end" };
    QTest::newRow("close box") << &Form_Unload << QStringList { "beep", "box Konec" };
}

void TestBoxes::saysGoodbyeOnceEitherWay()
{
    QFETCH(Handler, handler);
    QFETCH(const QStringList, log);

    Form1 form;
    FakeRuntime runtime;
    handler(form, runtime);
    // The whole log is compared, so a second tone or box would fail here as well as a missing one.
    QCOMPARE(runtime.log, log);
    QCOMPARE(runtime.boxes.first().text, Credit);
    QCOMPARE(runtime.boxes.first().style, MessageStyle::Exclamation);
}

void TestBoxes::helpExplainsTheGame()
{
    Form1 form;
    FakeRuntime runtime;
    Command2_Click(form, runtime);
    QCOMPARE(runtime.log, (QStringList { "beep", "box Nápověda" }));
    QCOMPARE(runtime.boxes.first().style, MessageStyle::Question);
    // Compared character by character: most sentences follow one another without a space, and the
    // one line break stands before the last words.
    QCOMPARE(runtime.boxes.first().text,
             QStringLiteral("Zkuste uhodnout, jaké číslo si myslí počítač.Nejprve klikňete na Nová "
                            "hra.Tím se zpřístupní volba Zkus.Hádejte číslo, které počítač náhodně "
                            "vygeneruje od 0 - 99 a zapište jej do textového pole vedle tlačítka "
                            "Zkus a právě na toto tlačítko klikněte.Nad tlačítkem se zobrazí "
                            "zpráva.Zde zobrazované hlášky Vás již dále provedou zbytkem hry !"
                            "\r\nEnjoy !"));
}

void TestBoxes::aboutShowsFiveBoxesEachAfterItsTone()
{
    Form1 form;
    FakeRuntime runtime;
    // Form_Load does not run in this test, so the start time that the first box quotes is put into
    // the label by hand.
    form.Label5->setText(QStringLiteral("14:28:36"));
    Command3_Click(form, runtime);

    // Besides the order, this settles that five boxes came: a mismatch returns here, before the
    // indexes 0 to 4 are used below.
    QCOMPARE(runtime.log,
             (QStringList { "beep", "box About", "beep", "box Copyright", "beep",
                            "box Kontakty na autora", "beep", "box Historie hry", "beep",
                            "box example.org/hry" }));
    const QList<FakeRuntime::Box> &boxes = runtime.boxes;
    QCOMPARE(boxes[0].text,
             QStringLiteral("Trefomat !\r\nVerze 3.00\r\nLogická hra\r\nSpuštěno v 14:28:36."));
    QCOMPARE(boxes[1].text, QStringLiteral("© 2002 tým Trefomat"));
    QCOMPARE(boxes[2].text,
             QStringLiteral("E-mail: trefomat@example.org\r\nHomepage: https://example.org/trefomat"
                            "\r\nTel./SMS: neuvedeno\r\nGo SMS Chatroom: neuvedeno"));
    // Split into lines so that a failure points at the line that differs. Indentation and the
    // empty lines between versions count.
    QCOMPARE(boxes[3].text.split(QStringLiteral("\r\n")),
             (QStringList { "Verze 1.00", "   Únor 2000", "   Nástroj nebyl zaznamenán",
                            "   Někam mi zmizely zdrojáky !", "", "Verze 2.00", "   Prosinec 2001",
                            "   Nástroj nebyl zaznamenán", "   Je na https://example.org/trefomat",
                            "", "Verze 3.00 (tato)", "   Srpen 2002", "   C++ a Qt 6",
                            "   Umístěno na https://example.org/trefomat ke stažení" }));
    QCOMPARE(boxes[4].text.split(QStringLiteral("\r\n")),
             (QStringList { "Navštivte také example.org/hry !", "Najdete tam ke stažení",
                            "další hry zdarma,", "užitečné programy", "a každý měsíc nové číslo",
                            "diskového magazínu.", "Těšíme se na Vás !" }));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(boxes[i].style, MessageStyle::Information);
    QCOMPARE(boxes[4].style, MessageStyle::NoIcon);
    // No text may end in a line break, which would show as an empty line at the foot of the box.
    for (const FakeRuntime::Box &box : boxes)
        QVERIFY(!box.text.endsWith(QStringLiteral("\r\n")));
}

void TestBoxes::helpAndAboutLeaveTheRoundAlone()
{
    Form1 form;
    FakeRuntime runtime;
    // Filled before the snapshot, because on an untouched form a handler that put the starting
    // values back could go unnoticed.
    playSomeOfARound(form);
    const QStringList before = round(form);
    Command2_Click(form, runtime);
    Command3_Click(form, runtime);
    QCOMPARE(round(form), before);
}

// Form1 is made of widgets, which need the QApplication this macro creates.
QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
