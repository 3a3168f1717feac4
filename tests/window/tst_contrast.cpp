/*
 * Checks contrastRatio against ratios worked out beforehand, and isHighContrast against palettes
 * in which one text and its background are varied. The palettes use greys that lie one 16-bit step
 * either side of 7:1, so a threshold even slightly off, or a ratio computed from 8-bit channels,
 * shows up. Colours and roles come as rows from the _data slots.
 */
#include "window/contrast.h"

#include <QColor>
#include <QPalette>
#include <QTest>

#include <utility>

namespace {

// The level goes to all three channels, opaque. One step of an 8-bit channel is 257 of these
// levels, too coarse to land this close to 7:1.
QColor grey(quint16 level)
{
    return { QRgba64::fromRgba64(level, level, level, 0xffff) };
}

// Greys one step of a 16-bit channel either side of 7:1: from white, 7.00008:1 and
// 6.99965:1; from black, 7.00021:1 and 6.99986:1.
const QColor AtSevenFromWhite = grey(22884);
// One level lighter is nearer to white, so the ratio drops under 7.
const QColor BelowSevenFromWhite = grey(22885);
const QColor AtSevenFromBlack = grey(38262);
// Against black it is the darker grey that falls short.
const QColor BelowSevenFromBlack = grey(38261);

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void measuresWcagsRatio_data();
    void measuresWcagsRatio();
    void asksSevenToOneOfEveryText_data();
    void asksSevenToOneOfEveryText();
};

void TestContrast::measuresWcagsRatio_data()
{
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<double>("ratio");

    // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21, the highest there
    // is. The next row swaps the colours, since their order must not matter.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("a colour on itself") << QColor(0, 192, 0) << QColor(0, 192, 0) << 1.0;
    QTest::newRow("white on the window's green")
        << QColor(Qt::white) << QColor(0, 192, 0) << 2.4591;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5422;
    // A channel of 10 / 255 = 0.039 lies on the straight part of the sRGB curve: 0.039 / 12.92 *
    // 0.2126 gives a luminance of 0.00065, and 1.05 / 0.05065 is 20.73.
    QTest::newRow("dark red on white, below the bend")
        << QColor(10, 0, 0) << QColor(Qt::white) << 20.7324;
    // Blue weighs only 0.0722 in the luminance: 0.1222 / 0.05 = 2.444.
    QTest::newRow("pure blue on black") << QColor(Qt::blue) << QColor(Qt::black) << 2.444;
    QTest::newRow("16-bit grey at 7:1 from white")
        << AtSevenFromWhite << QColor(Qt::white) << 7.0001;
}

void TestContrast::measuresWcagsRatio()
{
    QFETCH(const QColor, one);
    QFETCH(const QColor, other);
    QFETCH(const double, ratio);

    const double measured = contrastRatio(one, other);
    // The expected ratios are rounded to four decimals at most, so the margin is ten times the
    // rounding error.
    QVERIFY2(qAbs(measured - ratio) < 0.0005, qPrintable(QString::number(measured, 'f', 6)));
}

void TestContrast::asksSevenToOneOfEveryText_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("background");
    QTest::addColumn<QColor>("textColour");
    QTest::addColumn<QColor>("backgroundColour");
    QTest::addColumn<bool>("high");

    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        { QPalette::WindowText, QPalette::Window },
        { QPalette::Text, QPalette::Base },
        { QPalette::ButtonText, QPalette::Button },
        { QPalette::HighlightedText, QPalette::Highlight },
    };
    // In the order of the pairs above, as both are read with the same index.
    const QStringList names { "window text", "entry text", "button text", "selected text" };
    for (int i = 0; i < 4; ++i) {
        const auto [text, background] = pairs[i];
        const QByteArray name = names.at(i).toUtf8();
        QTest::addRow("%s at 7:1 on white", name.constData())
            << int(text) << int(background) << AtSevenFromWhite << QColor(Qt::white) << true;
        QTest::addRow("%s a step below on white", name.constData())
            << int(text) << int(background) << BelowSevenFromWhite << QColor(Qt::white) << false;
        QTest::addRow("%s at 7:1 on black", name.constData())
            << int(text) << int(background) << AtSevenFromBlack << QColor(Qt::black) << true;
        QTest::addRow("%s a step below on black", name.constData())
            << int(text) << int(background) << BelowSevenFromBlack << QColor(Qt::black) << false;
        // White on white is 1:1. The other three pairs stay at 21:1, so one failing pair alone
        // must turn the answer to false.
        QTest::addRow("%s unseen", name.constData())
            << int(text) << int(background) << QColor(Qt::white) << QColor(Qt::white) << false;
    }
    // Texts a player reads only now and then, or never: they decide nothing.
    QTest::newRow("tooltip unseen") << int(QPalette::ToolTipText) << int(QPalette::ToolTipBase)
                                    << QColor(Qt::white) << QColor(Qt::white) << true;
    // The base stays white and the entry's text black, so only the placeholder vanishes.
    QTest::newRow("placeholder unseen") << int(QPalette::PlaceholderText) << int(QPalette::Base)
                                        << QColor(Qt::white) << QColor(Qt::white) << true;
}

// A palette of black on white throughout, but for the one text and its background given.
void TestContrast::asksSevenToOneOfEveryText()
{
    QFETCH(const int, text);
    QFETCH(const int, background);
    QFETCH(const QColor, textColour);
    QFETCH(const QColor, backgroundColour);
    QFETCH(const bool, high);

    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setColor(QPalette::ColorRole(role), Qt::black);
    for (const QPalette::ColorRole role : { QPalette::Window, QPalette::Base, QPalette::Button,
                                            QPalette::Highlight, QPalette::ToolTipBase })
        palette.setColor(role, Qt::white);
    // The row's colours come after the black and white defaults, which would otherwise overwrite
    // them.
    palette.setColor(QPalette::ColorRole(background), backgroundColour);
    palette.setColor(QPalette::ColorRole(text), textColour);
    QCOMPARE(isHighContrast(palette), high);
}

// Nothing here opens a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
