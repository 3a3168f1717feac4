#include "widgets/guessedit.h"
#include "window/form1.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

// Run at QT_SCALE_FACTOR 1, 1.5 and 2: whatever size the desktop's interface font has, the
// window's controls keep theirs, and every caption and the entry's text stay whole.
class TestForm1Fonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_desktopFont = QApplication::font(); }
    void cleanup() { QApplication::setFont(m_desktopFont); }
    void captionsAndEntryStayWhole_data();
    void captionsAndEntryStayWhole();

private:
    QFont m_desktopFont;
};

namespace {

// The smallest rectangle, in logical pixels, that holds every dark pixel: the ink of the
// text, not the lighter frame and face of the control.
QRect ink(const QImage &image)
{
    QRect found;
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                found |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    }
    return found;
}

// At least two pixels of the control's face on every side of the ink.
bool standsClearOfTheEdges(const QRect &ink, const QSize &control)
{
    return !ink.isEmpty() && ink.left() >= 2 && ink.top() >= 2 && ink.right() <= control.width() - 3
        && ink.bottom() <= control.height() - 3;
}

// The text in black on white with room all around, as the entry would draw it uncut.
QImage drawnAlone(const QString &text, const QFont &font)
{
    const qreal ratio = qApp->devicePixelRatio();
    QImage image(QSize(200, 100) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 200, 100), Qt::AlignCenter, text);
    return image;
}

QString describe(const QRect &ink, const QSize &control)
{
    return QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
        .arg(ink.x())
        .arg(ink.y())
        .arg(ink.width())
        .arg(ink.height())
        .arg(control.width())
        .arg(control.height());
}

} // namespace

void TestForm1Fonts::captionsAndEntryStayWhole_data()
{
    QTest::addColumn<qreal>("desktopPoints");
    for (int points = 9; points <= 18; ++points)
        QTest::addRow("desktop font %d pt", points) << qreal(points);
}

void TestForm1Fonts::captionsAndEntryStayWhole()
{
    QFETCH(qreal, desktopPoints);

    QFont desktopFont = m_desktopFont;
    desktopFont.setPointSizeF(desktopPoints);
    QApplication::setFont(desktopFont);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 5);
    for (QPushButton *button : buttons) {
        button->setEnabled(true);
        QCOMPARE(button->font().pointSizeF(), 8.25);
        const QRect caption = ink(button->grab().toImage());
        QVERIFY2(standsClearOfTheEdges(caption, button->size()),
                 qPrintable(button->text() + QLatin1Char(' ') + describe(caption, button->size())));
    }

    QCOMPARE(form.Text1->font().pointSizeF(), 8.25);
    for (const QString &guess : { QStringLiteral("50"), QStringLiteral("88") }) {
        form.Text1->setText(guess);
        form.Text1->clearFocus();
        const QRect digits = ink(form.Text1->grab().toImage());
        const QRect whole = ink(drawnAlone(guess, form.Text1->font()));
        QVERIFY2(standsClearOfTheEdges(digits, form.Text1->size())
                     && digits.width() >= whole.width() - 1
                     && digits.height() >= whole.height() - 1,
                 qPrintable(guess + QLatin1Char(' ') + describe(digits, form.Text1->size())
                            + QStringLiteral(", alone ") + describe(whole, whole.size())));
    }
}

QTEST_MAIN(TestForm1Fonts)
#include "tst_form1_fonts.moc"
