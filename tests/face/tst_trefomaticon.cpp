#include "face/prerenderedfaces.h"
#include "face/trefomatface.h"
#include "face/trefomaticon.h"

#include <QTest>

namespace {

// What a pixel of the face is meant to be. At 16 pixels the outline and the mouth are
// narrower than a pixel, so there they only darken the yellow or the transparent.
enum class Meant {
    Transparent,
    Yellow,
    Black,
    // Black over part of a transparent pixel: the outline's outer edge.
    BlackEdge,
    // Black over about half of a yellow pixel.
    HalfBlack,
};

struct Sample
{
    QPoint at;
    Meant meant = Meant::Transparent;
};

bool looks(QRgb pixel, Meant meant)
{
    const int alpha = qAlpha(pixel);
    const int red = qRed(pixel);
    const int green = qGreen(pixel);
    const int blue = qBlue(pixel);
    switch (meant) {
    case Meant::Transparent:
        return alpha == 0;
    case Meant::Yellow:
        return alpha == 255 && red >= 245 && green >= 245 && blue <= 10;
    case Meant::Black:
        return alpha == 255 && red <= 40 && green <= 40 && blue <= 40;
    case Meant::BlackEdge:
        return alpha > 0 && alpha < 255 && red <= 40 && green <= 40 && blue <= 40;
    case Meant::HalfBlack:
        return alpha == 255 && red >= 90 && red <= 170 && green >= 90 && green <= 170 && blue <= 10;
    }
    return false;
}

QString described(QRgb pixel)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(pixel))
        .arg(qGreen(pixel))
        .arg(qBlue(pixel))
        .arg(qAlpha(pixel));
}

} // namespace

Q_DECLARE_METATYPE(Sample)

class TestTrefomatIcon : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFace_data();
    void showsTheFace();
    void drawsAnyOtherSize();
};

// The face a window manager and the installed icons show: a yellow disc in a black
// outline, transparent around it, two upright black eyes in its upper half and a short
// black stroke for a mouth near its bottom, centred.
void TestTrefomatIcon::showsTheFace_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<Sample>("sample");

    using enum Meant;
    const QList<std::pair<int, QList<Sample>>> sizes = {
        { 16,
          { { { 0, 0 }, Transparent },
            { { 15, 0 }, Transparent },
            { { 0, 15 }, Transparent },
            { { 15, 15 }, Transparent },
            { { 8, 0 }, BlackEdge },
            { { 0, 8 }, BlackEdge },
            { { 15, 8 }, BlackEdge },
            { { 8, 15 }, BlackEdge },
            { { 8, 3 }, Yellow },
            { { 3, 9 }, Yellow },
            { { 12, 9 }, Yellow },
            { { 8, 8 }, Yellow },
            { { 5, 5 }, Black },
            { { 10, 5 }, Black },
            { { 7, 11 }, HalfBlack },
            { { 8, 11 }, HalfBlack } } },
        { 32,
          { { { 0, 0 }, Transparent },
            { { 31, 0 }, Transparent },
            { { 0, 31 }, Transparent },
            { { 31, 31 }, Transparent },
            { { 16, 0 }, Transparent },
            { { 16, 1 }, Black },
            { { 1, 16 }, Black },
            { { 30, 16 }, Black },
            { { 16, 30 }, Black },
            { { 16, 6 }, Yellow },
            { { 6, 16 }, Yellow },
            { { 25, 16 }, Yellow },
            { { 16, 18 }, Yellow },
            { { 12, 12 }, Black },
            { { 20, 12 }, Black },
            { { 15, 23 }, Black },
            { { 16, 23 }, Black } } },
        { 48,
          { { { 0, 0 }, Transparent },
            { { 47, 0 }, Transparent },
            { { 0, 47 }, Transparent },
            { { 47, 47 }, Transparent },
            { { 24, 0 }, Transparent },
            { { 24, 2 }, Black },
            { { 2, 24 }, Black },
            { { 45, 24 }, Black },
            { { 24, 45 }, Black },
            { { 24, 8 }, Yellow },
            { { 8, 24 }, Yellow },
            { { 40, 24 }, Yellow },
            { { 24, 26 }, Yellow },
            { { 17, 17 }, Black },
            { { 29, 17 }, Black },
            { { 23, 34 }, Black },
            { { 24, 34 }, Black } } },
    };
    const QStringList names { "transparent", "yellow", "black", "black edge", "half black" };
    for (const auto &[size, samples] : sizes) {
        for (const Sample &sample : samples) {
            QTest::addRow("%d px at %d,%d %s", size, sample.at.x(), sample.at.y(),
                          qPrintable(names.at(int(sample.meant))))
                << size << sample;
        }
    }
}

// Both the icon the program's windows carry and the drawing the installed icons are made of.
void TestTrefomatIcon::showsTheFace()
{
    QFETCH(int, size);
    QFETCH(Sample, sample);

    const QImage carried = trefomatIcon().pixmap(size).toImage();
    const QImage drawn = trefomatFace(size);
    for (const QImage &face : { carried, drawn }) {
        QCOMPARE(face.size(), QSize(size, size));
        const QRgb pixel = face.pixel(sample.at);
        QVERIFY2(looks(pixel, sample.meant), qPrintable(described(pixel)));
    }
}

void TestTrefomatIcon::drawsAnyOtherSize()
{
    QVERIFY(prerenderedFace(64).isNull());
    QCOMPARE(trefomatIcon().pixmap(64).toImage(), QPixmap::fromImage(trefomatFace(64)).toImage());
}

QTEST_MAIN(TestTrefomatIcon)
#include "tst_trefomaticon.moc"
