#include "face/prerenderedfaces.h"
#include "face/trefomatface.h"
#include "face/trefomaticon.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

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

// The face is held on a grid of 32 units a side, whatever its size in pixels: its disc is
// centred at 16, 16.
constexpr double Grid = 32;

// How much black covers a pixel, from 0 to 1: over yellow it takes the green away, over
// the transparent around the disc it brings its own opacity.
double inkOf(QRgb pixel)
{
    return qAlpha(pixel) / 255.0 * (1 - qGreen(pixel) / 255.0);
}

// The black of one part of the face: how much there is, in square units, where its middle
// lies, and how far it spreads from there across and up and down, in units. An upright
// oval 4 wide and 8 high spreads 1 across and 2 up and down.
struct Ink
{
    double area = 0;
    double x = 0;
    double y = 0;
    double across = 0;
    double upAndDown = 0;
};

Ink inkWhere(const QImage &face, const std::function<bool(double, double)> &part)
{
    const double unit = Grid / face.width();
    double area = 0;
    double sumX = 0;
    double sumY = 0;
    double sumXX = 0;
    double sumYY = 0;
    for (int row = 0; row < face.height(); ++row) {
        for (int column = 0; column < face.width(); ++column) {
            const double x = (column + 0.5) * unit;
            const double y = (row + 0.5) * unit;
            if (!part(x, y))
                continue;
            const double ink = inkOf(face.pixel(column, row)) * unit * unit;
            area += ink;
            sumX += ink * x;
            sumY += ink * y;
            sumXX += ink * x * x;
            sumYY += ink * y * y;
        }
    }
    Ink found;
    found.area = area;
    if (area > 0) {
        found.x = sumX / area;
        found.y = sumY / area;
        found.across = std::sqrt(std::max(0.0, (sumXX / area) - (found.x * found.x)));
        found.upAndDown = std::sqrt(std::max(0.0, (sumYY / area) - (found.y * found.y)));
    }
    return found;
}

double fromCentre(double x, double y)
{
    return std::hypot(x - (Grid / 2), y - (Grid / 2));
}

QString described(const Ink &ink)
{
    return QStringLiteral("area %1 at %2,%3 spread %4 across, %5 up and down")
        .arg(ink.area, 0, 'f', 2)
        .arg(ink.x, 0, 'f', 2)
        .arg(ink.y, 0, 'f', 2)
        .arg(ink.across, 0, 'f', 2)
        .arg(ink.upAndDown, 0, 'f', 2);
}

} // namespace

Q_DECLARE_METATYPE(Sample)

class TestTrefomatIcon : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFace_data();
    void showsTheFace();
    void holdsItsFeaturesShape_data();
    void holdsItsFeaturesShape();
    void holdsItsOutlinesShape_data();
    void holdsItsOutlinesShape();
    void drawsAnyOtherSize();

private:
    static QList<QImage> faces(int size);
};

QList<QImage> TestTrefomatIcon::faces(int size)
{
    return { trefomatIcon().pixmap(size).toImage(), trefomatFace(size) };
}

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
    QFETCH(const int, size);
    QFETCH(const Sample, sample);

    const QImage carried = trefomatIcon().pixmap(size).toImage();
    const QImage drawn = trefomatFace(size);
    for (const QImage &face : { carried, drawn }) {
        QCOMPARE(face.size(), QSize(size, size));
        const QRgb pixel = face.pixel(sample.at);
        QVERIFY2(looks(pixel, sample.meant), qPrintable(described(pixel)));
    }
}

// Each feature whole, where it belongs and of its size: measured from all of its black, so
// that a feature that moves, grows, shrinks or changes its shape between the pixels the
// samples above look at still fails. The features lie well inside the outline, the eyes
// above the middle of the face and the mouth below it.
void TestTrefomatIcon::holdsItsFeaturesShape_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("feature");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("upAndDown");

    // Upright ovals 4 units wide and 8 high, centred 4 units either side of the middle and 4
    // above it; a stroke 2 units wide and 5 high with round ends, centred 7.5 units below it.
    const double eye = std::numbers::pi * 2 * 4;
    const double mouth = (2 * 3) + std::numbers::pi;
    for (const int size : { 16, 32, 48 }) {
        QTest::addRow("%d px left eye", size) << size << 0 << eye << 12.0 << 12.0 << 1.0 << 2.0;
        QTest::addRow("%d px right eye", size) << size << 1 << eye << 20.0 << 12.0 << 1.0 << 2.0;
        // At 16 pixels the stroke is a pixel wide and lies half in each of the two middle
        // columns, a unit either side of the middle.
        QTest::addRow("%d px mouth", size)
            << size << 2 << mouth << 16.0 << 23.5 << (size == 16 ? 1.0 : 0.55) << 1.34;
    }
}

void TestTrefomatIcon::holdsItsFeaturesShape()
{
    QFETCH(const int, size);
    QFETCH(const int, feature);
    QFETCH(const double, area);
    QFETCH(const double, x);
    QFETCH(const double, y);
    QFETCH(const double, across);
    QFETCH(const double, upAndDown);

    const auto part = [feature](double px, double py) {
        if (fromCentre(px, py) >= 12)
            return false;
        if (feature == 2)
            return py >= 18;
        return py < 18 && (feature == 0 ? px < Grid / 2 : px >= Grid / 2);
    };
    // Where nothing is smoothed, at 32 pixels in the 16 colours, a feature can take a pixel
    // more on one side than on the other.
    const double off = 0.25 + (size == 32 ? 0.5 : 0);
    for (const QImage &face : faces(size)) {
        const Ink ink = inkWhere(face, part);
        QVERIFY2(std::abs(ink.area - area) <= 0.1 * area && std::abs(ink.x - x) <= off
                     && std::abs(ink.y - y) <= off && std::abs(ink.across - across) <= 0.15 * across
                     && std::abs(ink.upAndDown - upAndDown) <= 0.15 * upAndDown,
                 qPrintable(described(ink)));
    }
}

// The outline a ring 1.5 units wide whose outer edge has a radius of 15 units, the same all
// the way round: measured in each quarter of the ring, split along the axes, its black and how far
// out it lies on average, and nothing but transparency outside it.
void TestTrefomatIcon::holdsItsOutlinesShape_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("quarter");

    for (const int size : { 16, 32, 48 }) {
        for (int quarter = 0; quarter < 4; ++quarter)
            QTest::addRow("%d px quarter %d", size, quarter) << size << quarter;
    }
}

void TestTrefomatIcon::holdsItsOutlinesShape()
{
    QFETCH(const int, size);
    QFETCH(const int, quarter);

    const double outer = 15;
    const double inner = 13.5;
    const double area = std::numbers::pi * (outer * outer - inner * inner) / 4;
    const double radius
        = 2.0 / 3 * (std::pow(outer, 3) - std::pow(inner, 3)) / (outer * outer - inner * inner);
    const auto inTheQuarter = [quarter](double x, double y) {
        const double angle = std::atan2(y - (Grid / 2), x - (Grid / 2)) + std::numbers::pi;
        return fromCentre(x, y) >= 12 && int(angle / (std::numbers::pi / 2)) % 4 == quarter;
    };
    const double unit = Grid / size;
    const double off = 0.25 + (size == 32 ? 0.5 : 0);
    for (const QImage &face : faces(size)) {
        double black = 0;
        double distance = 0;
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                const double x = (column + 0.5) * unit;
                const double y = (row + 0.5) * unit;
                if (!inTheQuarter(x, y))
                    continue;
                const QRgb pixel = face.pixel(column, row);
                // Beyond the outer edge by more than half a pixel's diagonal.
                if (fromCentre(x, y) > outer + 0.75 * unit)
                    QVERIFY2(qAlpha(pixel) == 0, qPrintable(described(pixel)));
                const double ink = inkOf(pixel) * unit * unit;
                black += ink;
                distance += ink * fromCentre(x, y);
            }
        }
        const double meanRadius = black > 0 ? distance / black : 0;
        QVERIFY2(std::abs(black - area) <= 0.1 * area && std::abs(meanRadius - radius) <= off,
                 qPrintable(QStringLiteral("area %1, radius %2").arg(black).arg(meanRadius)));
    }
}

void TestTrefomatIcon::drawsAnyOtherSize()
{
    QVERIFY(prerenderedFace(64).isNull());
    QCOMPARE(trefomatIcon().pixmap(64).toImage(), QPixmap::fromImage(trefomatFace(64)).toImage());
}

QTEST_MAIN(TestTrefomatIcon)
#include "tst_trefomaticon.moc"
