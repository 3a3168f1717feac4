/*
 * Checks that the accessible interface of the entry field copes with offsets from INT_MIN to
 * INT_MAX and with very long texts. The data-driven tests build a fresh Entry per row, call the
 * text or editable-text interface as a client would, and compare the result with the widget's own
 * text, cursor or selection. Two others cast the interface to its concrete class to reach
 * rangeRect. The control interfaces are installed once, before the first test queries one.
 */
#include "accessibility/controlaccessibility.h"
#include "accessibility/guesseditaccessible.h"
#include "widgets/guessedit.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <climits>

// The entry field as assistive technology calls it, with whatever offsets a client sends.
class TestGuessEditAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installControlAccessibility(); }
    void clampsARangeToTheText_data();
    void clampsARangeToTheText();
    void insertsNoFurtherThanTheEnd_data();
    void insertsNoFurtherThanTheEnd();
    void replacesWithinTheText_data();
    void replacesWithinTheText();
    void placesOnlyTheCharactersItHas_data();
    void placesOnlyTheCharactersItHas();
    void placesARangeAsItsCharacters();
    void placesOnlyWhatTheFieldCanShow();
    void refusesAWriteTooLongForTheBus();
    void editsALongTextItSetAsAPastedOne_data();
    void editsALongTextItSetAsAPastedOne();

private:
    // One shown window with the field on it, holding "12345", so offsets 0 to 4 are characters and
    // 5 is the end. A test makes its own, since most of them change the text, cursor or selection.
    struct Entry
    {
        Entry()
            : edit(QStringLiteral("12345"), &window)
        {
            edit.setGeometry(10, 10, 60, 21);
            window.show();
        }
        // The interface belongs to Qt's accessibility cache, so callers neither delete it nor keep
        // it longer than the field.
        QAccessibleInterface *accessible() { return QAccessible::queryAccessibleInterface(&edit); }
        QAccessibleTextInterface *text() { return accessible()->textInterface(); }
        QAccessibleEditableTextInterface *editable()
        {
            return accessible()->editableTextInterface();
        }

        // The window must stay declared before the field: it is then built first, as the parent
        // the field needs, and destroyed last. The other way round, the window would delete a
        // child that is a member and not on the heap.
        QWidget window;
        GuessEdit edit;
    };
};

void TestGuessEditAccessible::clampsARangeToTheText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("afterDeleting");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");

    QTest::newRow("all there is") << INT_MIN << INT_MAX << "12345"
                                  << "" << 0 << 5;
    // Backwards, the ends clamp to 5 and 0. Reading and deleting treat that as an empty range, but
    // a selection takes the ends in either order and spans 0 to 5.
    QTest::newRow("all there is, backwards") << INT_MAX << INT_MIN << ""
                                             << "12345" << 0 << 5;
    QTest::newRow("from before the start") << -1 << 2 << "12"
                                           << "345" << 0 << 2;
    QTest::newRow("to past the end") << 3 << INT_MAX << "45"
                                     << "123" << 3 << 5;
    // Both ends clamp to 5, so the range is empty. With nothing selected, both selection offsets
    // read 0, not 5.
    QTest::newRow("all past the end") << 6 << 100000000 << ""
                                      << "12345" << 0 << 0;
    QTest::newRow("all before the start") << INT_MIN << -1 << ""
                                          << "12345" << 0 << 0;
    QTest::newRow("inside") << 1 << 3 << "23"
                            << "145" << 1 << 3;
    QTest::newRow("inside, backwards") << 3 << 1 << ""
                                       << "12345" << 1 << 3;
    // An empty range inside the text also reports its selection as 0 and 0, not as 2 and 2.
    QTest::newRow("nothing") << 2 << 2 << ""
                             << "12345" << 0 << 0;
}

// Text, selection, deletion and the clipboard's copy and cut all read the range alike.
void TestGuessEditAccessible::clampsARangeToTheText()
{
    QFETCH(const int, start);
    QFETCH(const int, end);
    QFETCH(const QString, text);
    QFETCH(const QString, afterDeleting);
    QFETCH(const int, selectionStart);
    QFETCH(const int, selectionEnd);

    Entry entry;
    QCOMPARE(entry.text()->text(start, end), text);

    // addSelection and setSelection must give the same result, so both run against one set of
    // expected offsets.
    for (const bool added : { false, true }) {
        if (added)
            entry.text()->addSelection(start, end);
        else
            entry.text()->setSelection(0, start, end);
        // Starting from -1, which no row expects, shows up a selection() that leaves its outputs
        // unwritten.
        int from = -1;
        int to = -1;
        entry.text()->selection(0, &from, &to);
        QCOMPARE(from, selectionStart);
        QCOMPARE(to, selectionEnd);
        QCOMPARE(entry.text()->selectionCount(), selectionStart < selectionEnd ? 1 : 0);
        // The second pass has to start with nothing selected, or it could pass on what the first
        // one left.
        entry.text()->removeSelection(0);
    }

    // Deletion comes last because it changes the text that the offsets above refer to.
    entry.editable()->deleteText(start, end);
    QCOMPARE(entry.edit.text(), afterDeleting);
}

void TestGuessEditAccessible::insertsNoFurtherThanTheEnd_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    QTest::newRow("least") << INT_MIN << "712345" << 1;
    QTest::newRow("before the start") << -1 << "712345" << 1;
    QTest::newRow("start") << 0 << "712345" << 1;
    // The cursor ends up behind the inserted character: "12", then "7", then "345" puts it at 3.
    QTest::newRow("inside") << 2 << "127345" << 3;
    QTest::newRow("end") << 5 << "123457" << 6;
    QTest::newRow("just past the end") << 6 << "123457" << 6;
    QTest::newRow("far past the end") << 100000000 << "123457" << 6;
    QTest::newRow("greatest") << INT_MAX << "123457" << 6;
}

void TestGuessEditAccessible::insertsNoFurtherThanTheEnd()
{
    QFETCH(const int, offset);
    QFETCH(const QString, text);
    QFETCH(const int, cursor);

    Entry entry;
    entry.editable()->insertText(offset, QStringLiteral("7"));
    QCOMPARE(entry.edit.text(), text);
    QCOMPARE(entry.text()->cursorPosition(), cursor);
}

void TestGuessEditAccessible::replacesWithinTheText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");

    QTest::newRow("all there is") << INT_MIN << INT_MAX << "9";
    // The start clamps to 5 and the end to 0, so nothing is taken out and "9" goes in at the
    // clamped start, which is the end of the text.
    QTest::newRow("backwards: put in at the start") << INT_MAX << INT_MIN << "123459";
    QTest::newRow("past the end: put in at the end") << 7 << 9 << "123459";
    // Characters 1 to 3, "234", give way to "9" between "1" and "5"; the end offset 4 is not
    // included.
    QTest::newRow("inside") << 1 << 4 << "195";
}

void TestGuessEditAccessible::replacesWithinTheText()
{
    QFETCH(const int, start);
    QFETCH(const int, end);
    QFETCH(const QString, text);

    Entry entry;
    entry.editable()->replaceText(start, end, QStringLiteral("9"));
    QCOMPARE(entry.edit.text(), text);
}

void TestGuessEditAccessible::placesOnlyTheCharactersItHas_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("placed");

    QTest::newRow("least") << INT_MIN << false;
    QTest::newRow("before the start") << -1 << false;
    QTest::newRow("first") << 0 << true;
    QTest::newRow("last") << 4 << true;
    QTest::newRow("end, where the cursor stands") << 5 << true;
    QTest::newRow("greatest") << INT_MAX << false;
}

// The end of the text has a place too: where the cursor stands, for a magnifier to follow.
// And the cursor goes no further than the text, wherever it is sent.
void TestGuessEditAccessible::placesOnlyTheCharactersItHas()
{
    QFETCH(const int, offset);
    QFETCH(const bool, placed);

    Entry entry;
    QCOMPARE(!entry.text()->characterRect(offset).isEmpty(), placed);
    entry.text()->setCursorPosition(offset);
    QCOMPARE(entry.text()->cursorPosition(), std::clamp(offset, 0, 5));
    // The other end is the opposite extreme, so negative offsets give a forward range over
    // everything and the rest a backward one. Just the cursor's bounds are checked afterwards, not
    // where it lands.
    entry.text()->scrollToSubstring(offset, offset < 0 ? INT_MAX : INT_MIN);
    QVERIFY(entry.text()->cursorPosition() >= 0 && entry.text()->cursorPosition() <= 5);
}

// On the field, left to right, and as wide as the characters together.
void TestGuessEditAccessible::placesARangeAsItsCharacters()
{
    Entry entry;
    // rangeRect is not part of Qt's text interface, hence the cast. It is unchecked and relies on
    // the installed factory returning this class for a GuessEdit.
    auto *accessible = static_cast<GuessEditAccessible *>(entry.accessible());
    QRect characters;
    for (int offset = 0; offset < 5; ++offset) {
        const QRect character = entry.text()->characterRect(offset);
        // QRect::right() is left + width - 1, so a character at 10 that is 6 wide ends at 15 and
        // the next may start there: neighbours can share one pixel column after rounding.
        QVERIFY(character.left() >= characters.right());
        characters |= character;
        QCOMPARE(entry.text()->offsetAtPoint(character.center()), offset);
    }
    // Character rectangles are in screen coordinates, so the field is mapped to the screen before
    // comparing.
    const QRect field(entry.edit.mapToGlobal(QPoint(0, 0)), entry.edit.size());
    QVERIFY(field.contains(characters));
    // The range is measured in fractions of a pixel; rounding it outwards must give the same whole
    // pixels as the united characters.
    QCOMPARE(accessible->rangeRect(INT_MIN, INT_MAX).toAlignedRect(), characters);
    QVERIFY(accessible->rangeRect(INT_MAX, INT_MIN).isEmpty());
    // A point outside the field belongs to no character and gives -1, not the nearest offset.
    QCOMPARE(entry.text()->offsetAtPoint(field.topLeft() - QPoint(100, 100)), -1);
}

// A million characters: only those near the cursor have a place, so the whole range spans
// no more than a thousand of them; the last, before the cursor, stands on the field.
void TestGuessEditAccessible::placesOnlyWhatTheFieldCanShow()
{
    Entry entry;
    // Setting the text leaves the cursor at its end, 1000000, so character 999999 is the one just
    // before it and character 0 is far out of reach.
    entry.edit.setText(QString(1000000, u'8'));
    auto *accessible = static_cast<GuessEditAccessible *>(entry.accessible());
    const int eight = entry.edit.fontMetrics().horizontalAdvance(u'8');
    const QRectF range = accessible->rangeRect(INT_MIN, INT_MAX);
    QVERIFY(!range.isEmpty());
    // The bound is 1100 advances of one digit, which leaves a tenth to spare over a thousand
    // characters.
    QVERIFY(range.width() <= 1100 * eight);
    QVERIFY(entry.text()->characterRect(0).isEmpty());
    const QRect field(entry.edit.mapToGlobal(QPoint(0, 0)), entry.edit.size());
    QVERIFY(field.contains(entry.text()->characterRect(999999)));
}

// Twenty million characters at most, each up to three bytes on the bus.
void TestGuessEditAccessible::refusesAWriteTooLongForTheBus()
{
    Entry entry;
    // One character over the limit. The three writes must be refused whole, not cut short; a
    // single comparison afterwards is enough, as any of them getting through would leave far more
    // than five characters.
    const QString tooLong(20000001, u'7');
    entry.accessible()->setText(QAccessible::Value, tooLong);
    entry.editable()->insertText(0, tooLong);
    entry.editable()->replaceText(0, 5, tooLong);
    QCOMPARE(entry.edit.text(), QStringLiteral("12345"));

    // Exactly the limit is still accepted, which pins the boundary from the other side.
    const QString longest(20000000, u'7');
    entry.accessible()->setText(QAccessible::Value, longest);
    QCOMPARE(entry.edit.text().size(), 20000000);
}

void TestGuessEditAccessible::editsALongTextItSetAsAPastedOne_data()
{
    QTest::addColumn<qsizetype>("length");

    // The values are cast because a test column takes exactly its declared type, and a plain 8 is
    // an int.
    QTest::newRow("short") << qsizetype(8);
    QTest::newRow("at the limit") << qsizetype(10000);
    QTest::newRow("above it") << qsizetype(100000);
}

// A text set through assistive technology is the field's to edit as one typed or pasted:
// what is typed after it Ctrl+Z takes back, Ctrl+Left goes back over the number whole,
// Ctrl+Shift+Right selects it whole with the blank after it. Its history starts with it, as
// a text set from outside.
void TestGuessEditAccessible::editsALongTextItSetAsAPastedOne()
{
    QFETCH(const qsizetype, length);

    Entry entry;
    const QString number(length, u'7');
    entry.accessible()->setText(QAccessible::Value, number + QStringLiteral(" 1"));
    // The typed digits have to follow the "1", so the cursor is sent to the end first.
    QTest::keyClick(&entry.edit, Qt::Key_End);
    QTest::keyClicks(&entry.edit, QStringLiteral("23"));
    QCOMPARE(entry.edit.text(), number + QStringLiteral(" 123"));
    // One undo takes back "2" and "3" together, as a single run of typing.
    QTest::keyClick(&entry.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry.edit.text(), number + QStringLiteral(" 1"));
    // A second undo finds nothing before the set text and must not bring back "12345".
    QTest::keyClick(&entry.edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry.edit.text(), number + QStringLiteral(" 1"));

    // The first step stops before the "1", the second before the number. With eight digits the
    // cursor goes from 10 to 9 to 0, and the selection made next runs from 0 to 9.
    QTest::keyClick(&entry.edit, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&entry.edit, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(entry.edit.cursorPosition(), 0);
    QTest::keyClick(&entry.edit, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(entry.text()->selectionCount(), 1);
    int start = -1;
    int end = -1;
    entry.text()->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, length + 1);
}

QTEST_MAIN(TestGuessEditAccessible)
#include "tst_guesseditaccessible.moc"
