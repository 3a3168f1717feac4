#include "runtime/focusringstyle.h"
#include "widgets/guessedit.h"
#include "window/form1.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The pixels of a control's image whose distance from its nearest edge, counted in pixels
// from 0 at the edge, lies in [from, to), and how many of them have the given colour.
struct Band
{
    int pixels = 0;
    int inColour = 0;

    bool whole() const { return pixels > 0 && inColour == pixels; }
    // Where text or a corner's shading meets it, a pixel or two may share the colour.
    bool clear() const { return inColour * 10 < pixels; }
};

Band band(const QImage &image, int from, int to, const QColor &colour)
{
    Band found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int edge = std::min({ x, y, image.width() - 1 - x, image.height() - 1 - y });
            if (edge < from || edge >= to)
                continue;
            ++found.pixels;
            found.inColour += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return found;
}

QString described(const Band &band)
{
    return QStringLiteral("%1 of %2 pixels in the ring's colour")
        .arg(band.inColour)
        .arg(band.pixels);
}

bool isEntry(const QWidget *control)
{
    return qobject_cast<const GuessEdit *>(control) != nullptr;
}

// 2 pixels wide in the colour of the control's text: on a button 1 pixel inside its edge,
// on the entry over its frame.
void verifyRinged(QWidget *control)
{
    const QImage image = control->grab().toImage();
    const QColor colour
        = control->palette().color(isEntry(control) ? QPalette::Text : QPalette::ButtonText);
    const int inset = isEntry(control) ? 0 : 1;
    const Band ring = band(image, inset, inset + 2, colour);
    QVERIFY2(ring.whole(), qPrintable(control->objectName() + u' ' + described(ring)));
    const Band inside = band(image, inset + 2, inset + 3, colour);
    QVERIFY2(inside.clear(), qPrintable(control->objectName() + u' ' + described(inside)));
}

void verifyUnringed(QWidget *control)
{
    const QImage image = control->grab().toImage();
    const QColor colour
        = control->palette().color(isEntry(control) ? QPalette::Text : QPalette::ButtonText);
    const int inset = isEntry(control) ? 0 : 1;
    const Band ring = band(image, inset, inset + 2, colour);
    QVERIFY2(ring.inColour * 2 < ring.pixels,
             qPrintable(control->objectName() + u' ' + described(ring)));
}

} // namespace

// The window as the game shows it, in the game's style, at scale 1.
class TestFocusRingStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new FocusRingStyle); }
    void ringsTheControlWithTheFocus_data();
    void ringsTheControlWithTheFocus();
    void leavesZkusOnceItIsDisabled();
};

void TestFocusRingStyle::ringsTheControlWithTheFocus_data()
{
    QTest::addColumn<QString>("control");
    for (const char *control :
         { "Text1", "Command1", "Command2", "Command3", "Command4", "Command5" })
        QTest::newRow(control) << control;
}

void TestFocusRingStyle::ringsTheControlWithTheFocus()
{
    QFETCH(const QString, control);

    Form1 form;
    form.Command5->setEnabled(true);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *focused = form.findChild<QWidget *>(control);
    QVERIFY(focused);
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    verifyRinged(focused);
    for (QWidget *other : form.findChildren<QWidget *>()) {
        if (other != focused && (isEntry(other) || qobject_cast<const QPushButton *>(other)))
            verifyUnringed(other);
    }
}

// Won with Space on Zkus, the round disables the button under the focus: the ring goes with
// the focus to the next control.
void TestFocusRingStyle::leavesZkusOnceItIsDisabled()
{
    Form1 form;
    form.Command5->setEnabled(true);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Command5->setFocus();
    QTRY_VERIFY(form.Command5->hasFocus());
    form.Command5->setEnabled(false);
    verifyUnringed(form.Command5);
    QWidget *next = QApplication::focusWidget();
    QVERIFY(next && next != form.Command5);
    verifyRinged(next);
}

QTEST_MAIN(TestFocusRingStyle)
#include "tst_focusringstyle.moc"
