/*
 * Drives a GuessEdit through the clipboard, synthesized keys and an input method event, then
 * compares its text, cursor and painted pixels with stated values. Each test builds a field of its
 * own, but the clipboard is shared by them all, so a test fills it before it pastes. A slot ending
 * in _data supplies rows to the slot named like it, which fetches them by column name. The keys go
 * straight to the field, so only the drawing test needs a window.
 */
#include "widgets/entrytext.h"
#include "widgets/guessedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

class TestGuessEdit : public QObject
{
    Q_OBJECT

private slots:
    void turnsEveryLineBreakIntoABlank_data();
    void turnsEveryLineBreakIntoABlank();
    void keepsEveryCharacterOfAnyLength();
    void undoesAPasteWhole_data();
    void undoesAPasteWhole();
    void undoesTypingThenTheLongPaste();
    void editsALongTextByKeys_data();
    void editsALongTextByKeys();
    void drawsWhatCanBeSeenOfALongText_data();
    void drawsWhatCanBeSeenOfALongText();
};

namespace {

// Whether any pixel of the field's inside has the colour.
bool shows(const QImage &picture, const QColor &colour)
{
    // Three pixels on every side are left out, so that a frame in the sought colour is not taken
    // for text. A picture of 60 by 21 pixels is searched from x 3 to 56 and y 3 to 17.
    for (int y = 3; y < picture.height() - 3; ++y) {
        for (int x = 3; x < picture.width() - 3; ++x) {
            // The match is exact: a smoothed glyph edge, blended with the background, does not
            // count, so at least one pixel must be fully covered.
            if (picture.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

void TestGuessEdit::turnsEveryLineBreakIntoABlank_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("LF") << QStringLiteral("5\nx") << QStringLiteral("5 x");
    QTest::newRow("CR") << QStringLiteral("5\rx") << QStringLiteral("5 x");
    QTest::newRow("CR+LF") << QStringLiteral("5\r\nx") << QStringLiteral("5 x");
    // Only CR followed by LF makes one blank; in this order they are two breaks and leave two.
    QTest::newRow("LF+CR") << QStringLiteral("5\n\rx") << QStringLiteral("5  x");
    QTest::newRow("line separator") << QStringLiteral("5\u2028x") << QStringLiteral("5 x");
    QTest::newRow("paragraph separator") << QStringLiteral("5\u2029x") << QStringLiteral("5 x");
    // CR+LF at either end gives one blank each, the two LFs in the middle two.
    QTest::newRow("several") << QStringLiteral("\r\n1\n\n2\r\n") << QStringLiteral(" 1  2 ");
}

// Pasted, typed by an input method or set: the field holds one line, and the cursor stays
// behind what came in.
void TestGuessEdit::turnsEveryLineBreakIntoABlank()
{
    QFETCH(const QString, pasted);
    QFETCH(const QString, kept);

    // The expected "9" in front holds only if the cursor stands behind the starting text when the
    // paste comes.
    GuessEdit edit(QStringLiteral("9"), nullptr);
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    QCOMPARE(edit.text(), u'9' + kept);
    // The cursor counts what was kept, not what was pasted: "5\r\nx" has four characters but adds
    // three, so the cursor stands at 4 behind "95 x".
    QCOMPARE(edit.cursorPosition(), edit.text().size());

    edit.clear();
    QInputMethodEvent typed;
    typed.setCommitString(pasted);
    QCoreApplication::sendEvent(&edit, &typed);
    QCOMPARE(edit.text(), kept);

    edit.setText(pasted);
    QCOMPARE(edit.text(), kept);
}

// A plain QLineEdit stops at 32767 characters by default; 100001 go in here. The closing 8 differs
// from the sevens, so a lost tail cannot go unnoticed.
void TestGuessEdit::keepsEveryCharacterOfAnyLength()
{
    GuessEdit edit(QString(), nullptr);
    const QString longGuess = QString(100000, u'7') + u'8';
    QGuiApplication::clipboard()->setText(longGuess);
    edit.paste();
    QCOMPARE(edit.text(), longGuess);
}

// Every row starts from "12" in the field; a selection length of 0 means a bare cursor at
// selectionStart.
void TestGuessEdit::undoesAPasteWhole_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("pastedText");

    const QString digits(20000, u'3');
    QTest::newRow("short, at the cursor") << QStringLiteral("45") << 2 << 0 << "1245";
    QTest::newRow("short, over a selection") << QStringLiteral("45") << 0 << 1 << "452";
    QTest::newRow("long, at the cursor") << digits << 1 << 0 << u'1' + digits + u'2';
    QTest::newRow("long, over everything") << digits << 0 << 2 << digits;
    QTest::newRow("long, with line breaks")
        << QStringLiteral("\r\n") + digits + u'\n' << 2 << 0 << "12 " + digits + u' ';
    // The emoji takes two UTF-16 units, so 11004 units replace the "1" and the "2" stays behind
    // them.
    QTest::newRow("long, of letters and surrogates")
        << QString(5000, u'x') + QStringLiteral("😀čř") + QString(6000, u'y') << 0 << 1
        << QString(5000, u'x') + QStringLiteral("😀čř") + QString(6000, u'y') + u'2';
}

// Ctrl+Z takes a paste back in one step, however long, and Ctrl+Shift+Z brings it back.
void TestGuessEdit::undoesAPasteWhole()
{
    QFETCH(const QString, pasted);
    QFETCH(const int, selectionStart);
    QFETCH(const int, selectionLength);
    QFETCH(const QString, pastedText);

    GuessEdit edit(QString(), nullptr);
    // Typed, not set, so that the typing is a step in the history before the paste: one Ctrl+Z
    // must stop at "12" and not empty the field.
    QTest::keyClicks(&edit, QStringLiteral("12"));
    if (selectionLength)
        edit.setSelection(selectionStart, selectionLength);
    else
        edit.setCursorPosition(selectionStart);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), pastedText);
    // The bracket counts what is left of "12" behind the paste. With "45" over the "1" it is 2 - 0
    // - 1 = 1, so the cursor stands at 3 - 1 = 2.
    QCOMPARE(edit.cursorPosition(), pastedText.size() - (2 - selectionStart - selectionLength));

    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit.text(), pastedText);
}

// Typing on both sides of a paste stays apart from it in the history: the first Ctrl+Z takes "89"
// together, the second the 30000 digits, and the "1" remains.
void TestGuessEdit::undoesTypingThenTheLongPaste()
{
    GuessEdit edit(QString(), nullptr);
    QTest::keyClicks(&edit, QStringLiteral("1"));
    const QString digits(30000, u'7');
    QGuiApplication::clipboard()->setText(digits);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClicks(&edit, QStringLiteral("89"));
    QCOMPARE(edit.text(), u'1' + digits + QStringLiteral("89"));

    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), u'1' + digits);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    QCOMPARE(edit.cursorPosition(), 1);
}

void TestGuessEdit::editsALongTextByKeys_data()
{
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("copied");

    const QKeySequence left(Qt::Key_Left);
    const QKeySequence selectLeft(Qt::SHIFT | Qt::Key_Left);
    const QKeySequence copy(Qt::CTRL | Qt::Key_C);
    const QKeySequence backspace(Qt::Key_Backspace);
    const QKeySequence del(Qt::Key_Delete);
    // One Shift+Left takes the whole emoji, both its surrogates, and the second the "6".
    QTest::newRow("select and copy") << QList { selectLeft, selectLeft, copy } << "5 6😀"
                                     << "6😀";
    QTest::newRow("select and delete") << QList { selectLeft, selectLeft, backspace } << "5 "
                                       << "";
    QTest::newRow("cut") << QList { selectLeft, QKeySequence(Qt::CTRL | Qt::Key_X) } << "5 6"
                         << "😀";
    // Two moves put the cursor between the blank and the "6", which Delete then removes.
    QTest::newRow("delete after the cursor") << QList { left, left, del } << "5 😀"
                                             << "";
    QTest::newRow("type over a selection")
        << QList { selectLeft, selectLeft, selectLeft, QKeySequence(Qt::Key_9) } << "59"
        << "";
}

// The field moves, selects, copies and deletes in a long text as in any other.
void TestGuessEdit::editsALongTextByKeys()
{
    QFETCH(const QList<QKeySequence>, keys);
    QFETCH(const QString, end);
    QFETCH(const QString, copied);

    const QString start(20000, u'4');
    GuessEdit edit(QString(), nullptr);
    QGuiApplication::clipboard()->setText(start + QStringLiteral("5 6😀"));
    edit.paste();
    // Rows that copy nothing expect an empty clipboard, which would otherwise still hold the
    // pasted text.
    QGuiApplication::clipboard()->clear();
    for (const QKeySequence &key : keys)
        QTest::keySequence(&edit, key);
    QCOMPARE(edit.text(), start + end);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestGuessEdit::drawsWhatCanBeSeenOfALongText_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("selected");
    QTest::newRow("unfocused") << false << false;
    QTest::newRow("focused, cursor at the end") << true << false;
    QTest::newRow("all selected") << true << true;
}

void TestGuessEdit::drawsWhatCanBeSeenOfALongText()
{
    QFETCH(const bool, focused);
    QFETCH(const bool, selected);

    QWidget window;
    GuessEdit edit(QString(), &window);
    edit.setGeometry(0, 0, 60, 21);
    window.show();
    // A widget gets the keyboard focus only in an active window, hence the wait.
    if (focused) {
        window.activateWindow();
        edit.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    edit.setText(QString(1000000, u'8'));
    if (selected)
        edit.selectAll();
    const QImage picture = edit.grab().toImage();
    // Read from the field itself, so that the colour group is the one of its present state.
    const QPalette colours = edit.palette();
    QVERIFY(
        shows(picture,
              selected ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text)));
    // Checked both ways: the highlight has to be there when all is selected and absent when
    // nothing is.
    QCOMPARE(shows(picture, colours.color(QPalette::Highlight)), selected);
}

QTEST_MAIN(TestGuessEdit)
#include "tst_guessedit.moc"
