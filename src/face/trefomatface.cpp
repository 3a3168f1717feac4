/*
 * Paints the face on one shared grid, then takes one of two ways by size. At 32 the drawing is
 * left unsmoothed and each pixel is mapped to a palette entry; at other sizes it is smoothed and
 * returned as premultiplied ARGB. Callers therefore get an image whose format depends on the size.
 */
#include "trefomatface.h"

#include <QPainter>

#include <array>
#include <limits>

namespace {

constexpr int IndexedSize = 32;

// The 16 colours of the VGA palette.
constexpr std::array<QRgb, 16> VgaColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Drawn on a 32-unit grid, scaled to the size asked for.
void drawFace(QPainter &painter, int size, bool smooth)
{
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    // At size 64 the scale is 2, so the 1.5-unit outline comes out 3 pixels wide.
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(255, 255, 0));
    // Half the pen's width falls outside the rectangle, so the outline spans 1 to 31 and leaves
    // one unit clear at the edges.
    painter.drawEllipse(QRectF(1.75, 1.75, 28.5, 28.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(10, 8, 4, 8));
    painter.drawEllipse(QRectF(18, 8, 4, 8));
    painter.drawRoundedRect(QRectF(15, 21, 2, 5), 1, 1);
}

// Compares squared RGB distances and ignores alpha; on a tie the earlier palette entry stays.
QRgb nearestVgaColour(QRgb pixel)
{
    QRgb nearest = VgaColours.front();
    int best = std::numeric_limits<int>::max();
    for (const QRgb colour : VgaColours) {
        const int dr = qRed(colour) - qRed(pixel);
        const int dg = qGreen(colour) - qGreen(pixel);
        const int db = qBlue(colour) - qBlue(pixel);
        const int distance = (dr * dr) + (dg * dg) + (db * db);
        if (distance < best) {
            best = distance;
            nearest = colour;
        }
    }
    return nearest;
}

QImage indexedIcon()
{
    QImage image(IndexedSize, IndexedSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter has to end before the pixels are read, hence the block.
        QPainter painter(&image);
        drawFace(painter, IndexedSize, false);
    }
    QList<QRgb> table(VgaColours.begin(), VgaColours.end());
    // Appended after the sixteen opaque colours as entry 16, which keeps clear pixels apart from
    // black at entry 0.
    table.append(qRgba(0, 0, 0, 0));
    const int transparent = int(table.size()) - 1;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            indexed.setPixel(x, y,
                             qAlpha(pixel) < 128 ? transparent
                                                 : int(table.indexOf(nearestVgaColour(pixel))));
        }
    }
    return indexed;
}

} // namespace

QImage trefomatFace(int size)
{
    if (size == IndexedSize)
        return indexedIcon();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawFace(painter, size, true);
    return image;
}
