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
    void drawsWhatCanBeSeenOfALongText_data();
    void drawsWhatCanBeSeenOfALongText();
};

namespace {

// Whether any pixel of the field's inside has the colour.
bool shows(const QImage &picture, const QColor &colour)
{
    for (int y = 3; y < picture.height() - 3; ++y) {
        for (int x = 3; x < picture.width() - 3; ++x) {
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
    QTest::newRow("LF+CR") << QStringLiteral("5\n\rx") << QStringLiteral("5  x");
    QTest::newRow("line separator") << QStringLiteral("5\u2028x") << QStringLiteral("5 x");
    QTest::newRow("paragraph separator") << QStringLiteral("5\u2029x") << QStringLiteral("5 x");
    QTest::newRow("several") << QStringLiteral("\r\n1\n\n2\r\n") << QStringLiteral(" 1  2 ");
}

// Pasted, typed by an input method or set: the field holds one line, and the cursor stays
// behind what came in.
void TestGuessEdit::turnsEveryLineBreakIntoABlank()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);

    GuessEdit edit(QStringLiteral("9"), nullptr);
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    QCOMPARE(edit.text(), u'9' + kept);
    QCOMPARE(edit.cursorPosition(), edit.text().size());

    edit.clear();
    QInputMethodEvent typed;
    typed.setCommitString(pasted);
    QCoreApplication::sendEvent(&edit, &typed);
    QCOMPARE(edit.text(), kept);

    edit.setText(pasted);
    QCOMPARE(edit.text(), kept);
}

void TestGuessEdit::keepsEveryCharacterOfAnyLength()
{
    GuessEdit edit(QString(), nullptr);
    const QString longGuess = QString(100000, u'7') + u'8';
    QGuiApplication::clipboard()->setText(longGuess);
    edit.paste();
    QCOMPARE(edit.text(), longGuess);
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
    QFETCH(bool, focused);
    QFETCH(bool, selected);

    QWidget window;
    GuessEdit edit(QString(), &window);
    edit.setGeometry(0, 0, 60, 21);
    window.show();
    if (focused) {
        window.activateWindow();
        edit.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    edit.setText(QString(1000000, u'8'));
    if (selected)
        edit.selectAll();
    const QImage picture = edit.grab().toImage();
    const QPalette colours = edit.palette();
    QVERIFY(
        shows(picture,
              selected ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text)));
    QCOMPARE(shows(picture, colours.color(QPalette::Highlight)), selected);
}

QTEST_MAIN(TestGuessEdit)
#include "tst_guessedit.moc"
