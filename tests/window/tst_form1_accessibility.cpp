#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "window/form1.h"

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
    void readsTheStatusLineInAStatusBar();
    void announcesEveryAnswerOnce();
    void hidesTheHiddenLabels_data();
    void hidesTheHiddenLabels();
    void guessButtonReadsAsDisabledWhenItIs();
    void entryReadsItsWholeTextAsOneRun_data();
    void entryReadsItsWholeTextAsOneRun();
    void entryTakesTextFromAssistiveTechnology();
};

// Each name must be the object name of a widget inside Form1, because the test looks the control
// up by it. An empty description is checked as well: it demands that the control offers none.
void TestForm1Accessibility::namesEveryControlAPlayerUses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");

    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText
                            << QStringLiteral("Myslím si číslo od 0 do 99 !") << QString();
    QTest::newRow("Text1") << "Text1" << QAccessible::EditableText
                           << QStringLiteral("Váš tip, číslo od 0 do 99")
                           << QStringLiteral("Napište číslo od 0 do 99 a stiskněte Zkus");
    QTest::newRow("Command1") << "Command1" << QAccessible::Button << QStringLiteral("Nová hra")
                              << QString();
    QTest::newRow("Command2") << "Command2" << QAccessible::Button << QStringLiteral("Nápověda")
                              << QString();
    // Named by what it shows, so that "click About" finds it.
    QTest::newRow("Command3") << "Command3" << QAccessible::Button << QStringLiteral("About")
                              << QStringLiteral("O hře");
    QTest::newRow("Command4") << "Command4" << QAccessible::Button << QStringLiteral("Konec hry")
                              << QString();
    QTest::newRow("Command5") << "Command5" << QAccessible::Button << QStringLiteral("Zkus")
                              << QString();
    // The clock's text before its first tick. Timer1_Timer would replace it with the time of day,
    // and this test never calls it.
    QTest::newRow("Label4") << "Label4" << QAccessible::StaticText << QStringLiteral("Loading ...")
                            << QString();
}

void TestForm1Accessibility::namesEveryControlAPlayerUses()
{
    QFETCH(const QString, name);
    QFETCH(const QAccessible::Role, role);
    QFETCH(const QString, accessibleName);
    QFETCH(const QString, description);

    Form1 form;
    form.show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Trefomat!"));
    QAccessibleInterface *control
        = QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(name));
    QCOMPARE(control->role(), role);
    QCOMPARE(control->text(QAccessible::Name), accessibleName);
    QCOMPARE(control->text(QAccessible::Description), description);
    QVERIFY(!control->state().invisible);
    QCOMPARE(control->parent(), window);
}

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The announcements the window makes while it lives, as a screen reader is told them.
class Announcements
{
public:
    struct Heard
    {
        QAccessible::Role role;
        QString message;
    };

    Announcements()
        : m_previous(QAccessible::installUpdateHandler(&record))
    {
        s_listening = this;
    }
    ~Announcements()
    {
        s_listening = nullptr;
        QAccessible::installUpdateHandler(m_previous);
    }
    Announcements(const Announcements &) = delete;
    Announcements &operator=(const Announcements &) = delete;

    QList<Heard> heard;

private:
    static void record(QAccessibleEvent *event)
    {
        if (s_listening && event->type() == QAccessible::Announcement) {
            s_listening->heard.append(
                { event->accessibleInterface()->role(),
                  static_cast<QAccessibleAnnouncementEvent *>(event)->message() });
        }
    }

    static inline Announcements *s_listening = nullptr;
    QAccessible::UpdateHandler m_previous;
};
#endif

// The names a control is shown with, each time it appears.
class Appearances : public QObject
{
public:
    explicit Appearances(QObject *control) { control->installEventFilter(this); }

    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            names.append(QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name));
        return false;
    }
};

QAccessibleInterface *notificationIn(QAccessibleInterface *bar)
{
    for (int i = 0; i < bar->childCount(); ++i) {
        if (bar->child(i)->role() == QAccessible::Notification)
            return bar->child(i);
    }
    return nullptr;
}

} // namespace

// A screen reader speaks a notification in a status bar without a role word, and reads the
// status bar back when asked for it.
void TestForm1Accessibility::readsTheStatusLineInAStatusBar()
{
    Form1 form;
    form.show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QAccessibleInterface *status = QAccessible::queryAccessibleInterface(form.Hlaska1);
    QCOMPARE(status->role(), QAccessible::StaticText);
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Jaké je to číslo ?"));
    QAccessibleInterface *bar = status->parent();
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->parent(), window);
    QCOMPARE(bar->text(QAccessible::Name), QString());
    QVERIFY(!bar->state().invisible);
    // Where the status line is, not the whole window the bar covers.
    QCOMPARE(bar->rect(), status->rect());
    // Its text through the text interface too, which Orca 48 reads a status bar's labels by,
    // each character where the label draws it: on the label, right of the one before.
    QAccessibleTextInterface *text = status->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Jaké je to číslo ?"));
    const QRect label(form.Hlaska1->mapToGlobal(QPoint(0, 0)), form.Hlaska1->size());
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY(label.contains(character));
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        if (offset > 0)
            QVERIFY(character.left() > text->characterRect(offset - 1).left());
    }
    QAccessibleInterface *notification = notificationIn(bar);
    QVERIFY(notification);
    QVERIFY(notification->rect().isEmpty());
}

// Each answer reaches a screen reader once as it is given, the same answer again too, from
// the notification in the status bar.
void TestForm1Accessibility::announcesEveryAnswerOnce()
{
    Form1 form;
    const QString answer = QStringLiteral("42 to není zkuste ubrat !");
    QAccessibleInterface *notification
        = notificationIn(QAccessible::queryAccessibleInterface(form.Hlaska1)->parent());
    QVERIFY(notification);
    const Appearances appearances(notification->object());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const Announcements announcements;
#endif
    // A text set while the window is not yet on the screen is said by nobody, then or when
    // the window appears.
    form.Hlaska1->setText(QStringLiteral("0 to není zkuste přidat !"));
    form.show();
    form.Hlaska1->setText(answer);
    form.Hlaska1->setText(answer);

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8 sends it as an announcement, which AT-SPI passes on as object:announcement; the
    // notification stays as it is, so that nothing else is said.
    QCOMPARE(announcements.heard.size(), 2);
    for (const Announcements::Heard &heard : announcements.heard) {
        QCOMPARE(heard.role, QAccessible::Notification);
        QCOMPARE(heard.message, answer);
    }
    QCOMPARE(appearances.names, QStringList());
#else
    // Qt 6.4 has no announcements: the notification appears anew named by the answer, which
    // AT-SPI passes on as its showing state set, and a screen reader speaks as it appears.
    QCOMPARE(appearances.names, QStringList({ answer, answer }));
#endif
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
    QFETCH(const QString, name);

    Form1 form;
    form.show();
    auto *label = form.findChild<QLabel *>(name);
    label->setText(QStringLiteral("37"));
    QAccessibleInterface *hidden = QAccessible::queryAccessibleInterface(label);
    QVERIFY(hidden->state().invisible);
    for (const QAccessible::Text text :
         { QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help })
        QCOMPARE(hidden->text(text), QString());
    label->setText(QStringLiteral("42"));
    QCOMPARE(hidden->text(QAccessible::Name), QString());
}

void TestForm1Accessibility::guessButtonReadsAsDisabledWhenItIs()
{
    Form1 form;
    // The window need not be shown: the state follows the button's enabled flag, which is switched
    // on and then off on the same button.
    for (const bool enabled : { true, false }) {
        form.Command5->setEnabled(enabled);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Command5)->state().disabled, !enabled);
    }
}

void TestForm1Accessibility::entryReadsItsWholeTextAsOneRun_data()
{
    QTest::addColumn<QString>("guess");
    // With a single character the position loop, which starts at offset 1, never runs; the longer
    // rows check positions.
    QTest::newRow("one digit") << "0";
    QTest::newRow("three digits") << "100";
    QTest::newRow("a fraction") << "7,5";
}

// A screen reader puts the line it speaks together from the runs of text attributes; a
// run that ends short of the text leaves characters unspoken.
void TestForm1Accessibility::entryReadsItsWholeTextAsOneRun()
{
    QFETCH(const QString, guess);

    Form1 form;
    form.show();
    form.Text1->setText(guess);
    QAccessibleTextInterface *text
        = QAccessible::queryAccessibleInterface(form.Text1)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), guess.size());
    QCOMPARE(text->text(0, text->characterCount()), guess);
    for (int offset = 0; offset < guess.size(); ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, guess.size());
    }
    // Each character stands right of the one before, on the field.
    const QRect field(form.Text1->mapToGlobal(QPoint(0, 0)), form.Text1->size());
    for (int offset = 1; offset < guess.size(); ++offset) {
        QVERIFY(text->characterRect(offset).left() > text->characterRect(offset - 1).left());
        QVERIFY(field.intersects(text->characterRect(offset)));
        QCOMPARE(text->offsetAtPoint(text->characterRect(offset).center()), offset);
    }
}

void TestForm1Accessibility::entryTakesTextFromAssistiveTechnology()
{
    const Form1 form;
    QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(form.Text1);
    entry->editableTextInterface()->replaceText(0, 2, QStringLiteral("37"));
    QCOMPARE(form.Text1->text(), QStringLiteral("37"));
    entry->editableTextInterface()->insertText(2, QStringLiteral("\n5"));
    QCOMPARE(form.Text1->text(), QStringLiteral("37 5"));
    entry->editableTextInterface()->deleteText(2, 4);
    QCOMPARE(entry->text(QAccessible::Value), QStringLiteral("37"));
    QVERIFY(entry->state().editable);
}

QTEST_MAIN(TestForm1Accessibility)
#include "tst_form1_accessibility.moc"
