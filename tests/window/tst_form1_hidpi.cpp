/*
 * Checks that the window keeps its logical size, and its texts their room, when each logical pixel
 * is drawn as two by two device pixels. Widgets are grabbed into images, which count device
 * pixels, while widget sizes stay logical. A colour search converts found pixels back to logical
 * ones so the two can be compared.
 */
#include "window/form1.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Run at QT_SCALE_FACTOR=2: the same window in logical pixels, drawn twice as fine.
class TestForm1HiDpi : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first, and a failure here skips the other tests, whose numbers hold only
    // at ratio 2.
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
    void keepsTheLayoutInLogicalPixels();
    void drawsTextsInsideTheirControls_data();
    void drawsTextsInsideTheirControls();
    void captionsFitTheirButtons();
};

namespace {

// The smallest rectangle, in logical pixels, that holds every pixel of the colour.
QRect pixelsOfColour(const QImage &image, const QColor &colour)
{
    // Starts null, so it stays empty when nothing matches; the first match replaces it and later
    // ones widen it.
    QRect found;
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact, so blended edge pixels don't count. At ratio 2, device pixels 10
            // and 11 both become logical 5.
            if (image.pixelColor(x, y) == colour)
                found |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    }
    return found;
}

} // namespace

void TestForm1HiDpi::keepsTheLayoutInLogicalPixels()
{
    Form1 form;
    QCOMPARE(form.size(), QSize(304, 125));
    const QImage picture = form.grab().toImage();
    QCOMPARE(picture.size(), QSize(608, 250));
    // Device coordinates: this is logical (2, 80).
    QCOMPARE(picture.pixelColor(4, 160), QColor(0, 192, 0));
    QCOMPARE(picture.pixelColor(600, 120), QColor(0, 192, 0));
}

void TestForm1HiDpi::drawsTextsInsideTheirControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Label1") << "Label1" << QColor(Qt::white);
    QTest::newRow("Hlaska1") << "Hlaska1" << QColor(Qt::white);
    QTest::newRow("Label4") << "Label4" << QColor(Qt::black);
}

// The text is drawn, and none of it is cut off by the edge of its label.
void TestForm1HiDpi::drawsTextsInsideTheirControls()
{
    QFETCH(const QString, name);
    QFETCH(const QColor, colour);

    const Form1 form;
    auto *label = form.findChild<QLabel *>(name);
    const QImage picture = label->grab().toImage();
    const QRect ink = pixelsOfColour(picture, colour);
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.left() > 0);
    // QRect::right() is the last column inside, so the label's final column must hold no ink.
    QVERIFY(ink.right() < label->width() - 1);
    QVERIFY(label->sizeHint().width() <= label->width());
}

void TestForm1HiDpi::captionsFitTheirButtons()
{
    const Form1 form;
    for (QPushButton *button : form.findChildren<QPushButton *>())
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 4,
                 qPrintable(button->objectName()));
}

QTEST_MAIN(TestForm1HiDpi)
#include "tst_form1_hidpi.moc"
