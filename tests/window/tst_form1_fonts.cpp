#include "widgets/entrytext.h"
#include "widgets/guessedit.h"
#include "window/form1.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <utility>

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
    void takesTheDesignedTypefaceWhereInstalled_data();
    void takesTheDesignedTypefaceWhereInstalled();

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

void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

quint32 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// A free font under another family's name, as an installed font of that family would be
// found: its table of names replaced by one that names the family, its style and its full
// and PostScript names, in Unicode for Windows, added at the end of the file.
QByteArray renamed(QByteArray font, const QString &family)
{
    const QList<std::pair<int, QString>> names = {
        { 1, family },
        { 2, QStringLiteral("Regular") },
        { 4, family },
        { 6, QString(family).remove(u' ') },
    };
    QByteArray table(6 + (12 * names.size()), '\0');
    putBigEndian(table, 2, quint32(names.size()), 2);
    putBigEndian(table, 4, quint32(table.size()), 2);
    QByteArray strings;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QByteArray text;
        for (const QChar c : names.at(i).second) {
            text += char(c.unicode() >> 8);
            text += char(c.unicode() & 0xff);
        }
        const qsizetype record = 6 + (12 * i);
        putBigEndian(table, record, 3, 2);
        putBigEndian(table, record + 2, 1, 2);
        putBigEndian(table, record + 4, 0x409, 2);
        putBigEndian(table, record + 6, quint32(names.at(i).first), 2);
        putBigEndian(table, record + 8, quint32(text.size()), 2);
        putBigEndian(table, record + 10, quint32(strings.size()), 2);
        strings += text;
    }
    table += strings;
    font.append((4 - font.size() % 4) % 4, '\0');
    const int tables = int(bigEndian(font, 4, 2));
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + (16 * i);
        if (font.mid(record, 4) == "name") {
            putBigEndian(font, record + 8, quint32(font.size()), 4);
            putBigEndian(font, record + 12, quint32(table.size()), 4);
        }
    }
    return font + table;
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
    QFETCH(const qreal, desktopPoints);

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

void TestForm1Fonts::takesTheDesignedTypefaceWhereInstalled_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");

    const QString interface = m_desktopFont.family();
    const QString comic = QStringLiteral("Comic Sans MS");
    const QString verdana = QStringLiteral("Verdana");
    const QString sansSerif = QStringLiteral("MS Sans Serif");
    const QStringList headings { "Label1", "Hlaska1" };
    const QStringList small { "Label3", "Label4" };
    const QStringList controls {
        "Text1", "Command1", "Command2", "Command3", "Command4", "Command5"
    };
    for (const QString &installed : { QString(), comic, verdana, sansSerif }) {
        const QString shown = installed.isEmpty() ? QStringLiteral("none") : installed;
        for (const QString &control : headings)
            QTest::addRow("%s installed, %s", qPrintable(shown), qPrintable(control))
                << installed << control
                << (installed == comic ? comic : QStringLiteral("Comic Neue"));
        for (const QString &control : small)
            QTest::addRow("%s installed, %s", qPrintable(shown), qPrintable(control))
                << installed << control
                << (installed == verdana ? verdana : QStringLiteral("DejaVu Sans"));
        for (const QString &control : controls)
            QTest::addRow("%s installed, %s", qPrintable(shown), qPrintable(control))
                << installed << control << (installed == sansSerif ? sansSerif : interface);
    }
}

// Each text in the typeface it was designed with where that is installed; elsewhere the
// headings in Comic Neue, the copyright and the clock in DejaVu Sans, and the entry and the
// buttons in the desktop's interface font.
void TestForm1Fonts::takesTheDesignedTypefaceWhereInstalled()
{
    QFETCH(const QString, installed);
    QFETCH(const QString, control);
    QFETCH(const QString, family);

    int added = -1;
    if (!installed.isEmpty()) {
        QFile free(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QVERIFY(free.open(QIODevice::ReadOnly));
        added = QFontDatabase::addApplicationFontFromData(renamed(free.readAll(), installed));
        QCOMPARE(QFontDatabase::applicationFontFamilies(added), QStringList { installed });
    }
    const Form1 form;
    if (added >= 0)
        QFontDatabase::removeApplicationFont(added);
    const auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->font().family(), family);
}

QTEST_MAIN(TestForm1Fonts)
#include "tst_form1_fonts.moc"
