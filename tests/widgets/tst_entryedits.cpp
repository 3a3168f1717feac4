#include "widgets/entrytext.h"
#include "widgets/guessedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

// Every edit and move a player has, in the entry field and in Qt's own QLineEdit: a table of
// cases, each run from a text of a few characters, where the field must leave what
// QLineEdit leaves, and from texts at, just above and far above the 10 000 characters past
// which the field lays out only what it shows, where it must leave the same with the long
// number in the middle longer. Each text comes in set from outside, pasted, dropped and,
// where short, typed.
class TestEntryEdits : public QObject
{
    Q_OBJECT

private slots:
    void leavesWhatQLineEditLeaves_data();
    void leavesWhatQLineEditLeaves();
};

namespace {

// The length past which the field lays out no more than it shows.
constexpr qsizetype Limit = 10000;
// The long number in the middle of every text: nines, which nothing else in the texts has.
constexpr QChar Filler = u'9';
constexpr qsizetype ShortFiller = 6;

// What the player sees of the field, and what a copy or cut left on the clipboard.
struct Outcome
{
    QString text;
    qsizetype cursor;
    qsizetype anchor;
    QString clipboard;
};

Outcome outcomeOf(const QLineEdit &edit)
{
    qsizetype anchor = edit.cursorPosition();
    if (edit.hasSelectedText())
        anchor = edit.selectionStart() == edit.cursorPosition()
            ? edit.selectionStart() + edit.selectedText().size()
            : edit.selectionStart();
    return { edit.text(), edit.cursorPosition(), anchor, QGuiApplication::clipboard()->text() };
}

// The outcome with the long number longer by the given count: positions after its start
// move on, and a copy of it is as much longer.
Outcome stretched(Outcome outcome, qsizetype by)
{
    const QString run(3, Filler);
    const qsizetype at = outcome.text.indexOf(run);
    if (at >= 0) {
        outcome.text.insert(at, QString(by, Filler));
        if (outcome.cursor > at)
            outcome.cursor += by;
        if (outcome.anchor > at)
            outcome.anchor += by;
    }
    const qsizetype copied = outcome.clipboard.indexOf(run);
    if (copied >= 0)
        outcome.clipboard.insert(copied, QString(by, Filler));
    return outcome;
}

// QLineEdit keeps a line break it is given; the field makes a blank of it, and QLineEdit is
// given the blank.
QString blanksForBreaks(QString text, bool reference)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    if (reference) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
    }
    return text;
}

// Where the cursor is drawn, in the middle of the line.
QPoint atCursor(QLineEdit &edit)
{
    auto *guess = qobject_cast<GuessEdit *>(&edit);
    const int x = guess ? guess->cursorArea().left()
                        : edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + 5;
    return { x, edit.height() / 2 };
}

void drop(QLineEdit &edit, const QString &text, const QPoint &at)
{
    QMimeData data;
    data.setText(text);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &dropped);
}

void setText(QLineEdit &edit, const QString &text)
{
    if (auto *guess = qobject_cast<GuessEdit *>(&edit))
        guess->setText(text);
    else
        edit.setText(text);
}

void paste(QLineEdit &edit)
{
    if (auto *guess = qobject_cast<GuessEdit *>(&edit))
        guess->paste();
    else
        edit.paste();
}

// A chord: "End", "S-Left" with Shift, "C-z" with Control, "CS-z" with both.
void press(QLineEdit &edit, const QString &chord)
{
    const qsizetype dash = chord.indexOf(u'-');
    const QString prefix = dash > 0 ? chord.first(dash) : QString();
    const QString name = dash > 0 ? chord.sliced(dash + 1) : chord;
    Qt::KeyboardModifiers modifiers;
    if (prefix.contains(u'C'))
        modifiers |= Qt::ControlModifier;
    if (prefix.contains(u'S'))
        modifiers |= Qt::ShiftModifier;
    const QHash<QString, Qt::Key> keys = {
        { QStringLiteral("Left"), Qt::Key_Left },    { QStringLiteral("Right"), Qt::Key_Right },
        { QStringLiteral("Home"), Qt::Key_Home },    { QStringLiteral("End"), Qt::Key_End },
        { QStringLiteral("BS"), Qt::Key_Backspace }, { QStringLiteral("Del"), Qt::Key_Delete },
    };
    const Qt::Key key
        = keys.contains(name) ? keys[name] : Qt::Key(Qt::Key_A + (name.front().unicode() - u'a'));
    QTest::keyClick(&edit, key, modifiers);
}

// Plays a script on the field: chords, "t:" typing, "clip:" putting on the clipboard, "drop:"
// dropping where the cursor is, and "click", "dclick" (a double click) and "tclick" (a
// triple click) where the cursor is.
void play(QLineEdit &edit, const QString &script, bool reference)
{
    const QStringList steps = script.split(u' ', Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("t:"))) {
            QTest::keyClicks(&edit, step.sliced(2));
        } else if (step.startsWith(QLatin1String("clip:"))) {
            QGuiApplication::clipboard()->setText(blanksForBreaks(step.sliced(5), reference));
        } else if (step.startsWith(QLatin1String("drop:"))) {
            drop(edit, blanksForBreaks(step.sliced(5), reference), atCursor(edit));
        } else if (step == QLatin1String("click")) {
            QTest::mouseClick(&edit, Qt::LeftButton, {}, atCursor(edit));
        } else if (step == QLatin1String("dclick") || step == QLatin1String("tclick")) {
            const QPoint at = atCursor(edit);
            QTest::mouseDClick(&edit, Qt::LeftButton, {}, at);
            if (step == QLatin1String("tclick"))
                QTest::mouseClick(&edit, Qt::LeftButton, {}, at);
        } else {
            press(edit, step);
        }
    }
}

// The text put into the field the given way, the cursor after it.
void enter(QLineEdit &edit, const QString &text, const QString &way)
{
    if (way == QLatin1String("set")) {
        setText(edit, text);
    } else if (way == QLatin1String("pasted")) {
        QGuiApplication::clipboard()->setText(text);
        paste(edit);
    } else if (way == QLatin1String("dropped")) {
        drop(edit, text, { 3, edit.height() / 2 });
    } else {
        QTest::keyClicks(&edit, text);
    }
}

Outcome run(QLineEdit &edit, const QString &text, const QString &way, const QString &script,
            bool reference)
{
    edit.resize(400, edit.sizeHint().height());
    edit.show();
    QGuiApplication::clipboard()->clear();
    enter(edit, text, way);
    play(edit, script, reference);
    return outcomeOf(edit);
}

} // namespace

void TestEntryEdits::leavesWhatQLineEditLeaves_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("way");
    QTest::addColumn<qsizetype>("filler");

    const struct
    {
        const char *name;
        const char *head;
        const char *tail;
        const char *script;
    } rows[] = {
        { "Left collapses a selection", "12 ", " 345", "End S-Left S-Left S-Left Left" },
        { "Right collapses a selection", "12 ", " 345", "End S-Left S-Left S-Left Right" },
        { "Left and Right by a character", "12 ", " 345", "End Left Left Left Right" },
        { "Shift+Left and Shift+Right", "12 ", " 345", "End S-Left S-Left S-Left S-Right C-c" },
        { "Ctrl+Left by words to the start", "1,5 ", " 3-4",
          "End C-Left C-Left C-Left C-Left C-Left C-Left C-Left" },
        { "Ctrl+Right by words to the end", "1,5 ", " 3-4",
          "Home C-Right C-Right C-Right C-Right C-Right C-Right C-Right" },
        { "Ctrl+Shift+Left selects words", "1,5 ", " 3.4", "End CS-Left CS-Left CS-Left C-c" },
        { "Ctrl+Shift+Right selects words", "1,5 ", " 3.4", "Home CS-Right CS-Right CS-Right C-c" },
        { "Home and End", "12 ", " 34", "End Home" },
        { "Shift+Home selects to the start", "12 ", " 34", "End Left S-Home C-c" },
        { "Shift+End selects to the end", "12 ", " 34", "Home S-End C-c" },
        { "Select all and copy", "12 ", " 34", "C-a C-c" },
        { "A double click selects the number", "12 ", " 34", "Home C-Right dclick C-c" },
        { "A double click at the end selects the last word", "12 ", " 34", "End dclick C-c" },
        { "A triple click selects everything", "12 ", " 34", "Home C-Right tclick C-c" },
        { "A click drops the selection", "12 ", " 34", "End S-Left S-Left click" },
        { "Cut, and paste at the start", "12 ", " 34", "End CS-Left C-x Home C-v" },
        { "Cut the long number, and paste it at the end", "12 ", " 34",
          "Home C-Right CS-Right C-x End C-v" },
        { "Backspace undone", "12 ", " 34", "End BS C-z" },
        { "Backspace undone and redone", "12 ", " 34", "End BS C-z CS-z" },
        { "Backspace twice, shortened by two", "12 ", " 34", "End BS BS" },
        { "Backspace undone, and undone again", "12 ", " 34", "End BS C-z C-z" },
        { "Delete undone and redone", "12 ", " 34", "Home Del C-z CS-z" },
        { "Typing undone and redone", "12 ", " 34", "End t:x C-z CS-z" },
        { "Typing in two places undone one at a time", "12 ", " 34", "End t:ab Home t:c C-z" },
        { "Typing in two places undone twice", "12 ", " 34", "End t:ab Home t:c C-z C-z" },
        { "Typing over a selection undone whole", "12 ", " 34", "End S-Left S-Left t:xy C-z" },
        { "Typing over everything undone", "12 ", " 34", "C-a t:42 C-z" },
        { "Ctrl+Backspace deletes words", "12 ", " 34", "End C-BS C-BS C-z" },
        { "Ctrl+Delete deletes words", "12 ", " 34", "Home C-Del C-Del C-z" },
        { "A selection deleted and undone", "12 ", " 34", "End S-Left S-Left Del C-z" },
        { "Ctrl+K deletes to the end", "12 ", " 34", "End Left Left C-k C-z CS-z" },
        { "A paste with line breaks in the middle", "12 ", " 34",
          R"(Home C-Right clip:5\n6\r\n7 C-v C-z CS-z)" },
        { "A paste with a line break at the end", "12 ", " 34", R"(clip:7\n End C-v C-z)" },
        { "A paste over a selection undone", "12 ", " 34", "clip:56 End S-Left S-Left C-v C-z" },
        { "Typing after a paste undone apart", "12 ", " 34", "clip:56 End C-v t:x C-z" },
        { "A drop in the middle", "12 ", " 34", R"(Home C-Right drop:5\n6 C-z)" },
    };
    const struct
    {
        const char *name;
        qsizetype length;
    } lengths[] = {
        { "short", 0 },
        { "at the limit", Limit },
        { "just above the limit", Limit + 1 },
        { "far above the limit", 3 * Limit },
    };
    const char *const ways[] = { "set", "pasted", "dropped", "typed" };
    for (const auto &row : rows) {
        const QString head = QString::fromUtf8(row.head);
        const QString tail = QString::fromUtf8(row.tail);
        for (const char *way : ways) {
            for (const auto &length : lengths) {
                // Typing the long texts would only take time; the rows type across the limit.
                if (length.length > 0 && qstrcmp(way, "typed") == 0)
                    continue;
                const qsizetype filler
                    = length.length > 0 ? length.length - head.size() - tail.size() : ShortFiller;
                QTest::addRow("%s, %s, %s", row.name, way, length.name)
                    << head << tail << QString::fromUtf8(row.script) << QString::fromUtf8(way)
                    << filler;
            }
        }
    }
}

void TestEntryEdits::leavesWhatQLineEditLeaves()
{
    QFETCH(const QString, head);
    QFETCH(const QString, tail);
    QFETCH(const QString, script);
    QFETCH(const QString, way);
    QFETCH(const qsizetype, filler);

    QLineEdit reference;
    const Outcome expected
        = stretched(run(reference, head + QString(ShortFiller, Filler) + tail, way, script, true),
                    filler - ShortFiller);

    GuessEdit entry(QString(), nullptr);
    const Outcome outcome = run(entry, head + QString(filler, Filler) + tail, way, script, false);
    QCOMPARE(outcome.text, expected.text);
    QCOMPARE(outcome.cursor, expected.cursor);
    QCOMPARE(outcome.anchor, expected.anchor);
    // Line breaks a row put on the clipboard stay there, and QLineEdit was given blanks.
    QCOMPARE(blanksForBreaks(outcome.clipboard, true), expected.clipboard);
}

QTEST_MAIN(TestEntryEdits)
#include "tst_entryedits.moc"
