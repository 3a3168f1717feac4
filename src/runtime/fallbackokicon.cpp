#include "fallbackokicon.h"

#include "log/trefomatlog.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QStyle>
#include <QStyleOption>

#include <png.h>

#include <cstddef>
#include <map>

namespace {

QString fileFor(int size)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-%1.png")
        .arg(size);
}

// As Qt's PNG reader reads these files, which carry no gamma: 8-bit RGBA, unchanged.
QPixmap readPng(const QString &file)
{
    QFile resource(file);
    if (!resource.open(QIODevice::ReadOnly)) {
        qCDebug(lcTrefomat, "Qt holds no %s; Qt's icon is drawn in its place",
                qUtf8Printable(file));
        return {};
    }
    const QByteArray data = resource.readAll();
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.constData(), std::size_t(data.size())))
        return {};
    png.format = PNG_FORMAT_BGRA;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (!png_image_finish_read(&png, nullptr, image.bits(), int(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return QPixmap::fromImage(image);
}

class FallbackOkIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        qts().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap read = drawn(size, mode, state);
        return read.isNull() ? qts().pixmap(size, 1.0, mode, state) : read;
    }

    // Qt 6.8 asks for the size in the layout's pixels, Qt 6.4 for the size in the screen's;
    // either takes the drawing's pixels for the screen's: a drawing of the size on the
    // screen where there is one.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const QSize onScreen = size * scale;
        const QSize inLayout = size;
#else
        const QSize onScreen = size;
        const QSize inLayout = size / scale;
#endif
        QPixmap read = drawn(onScreen, mode, state);
        if (read.isNull())
            return qts().pixmap(inLayout, scale, mode, state);
        read.setDevicePixelRatio(scale);
        return read;
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return qts().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return qts().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    // A clone starts with nothing read and fills itself on demand.
    QIconEngine *clone() const override { return new FallbackOkIconEngine; }
    QString key() const override { return QStringLiteral("FallbackOkIconEngine"); }

private:
    // A size that is one of the drawings, at which Qt takes the drawing as it is, and in
    // another mode makes it from that drawing as the style sees fit.
    QPixmap drawn(const QSize &size, QIcon::Mode mode, QIcon::State state)
    {
        // A null pixmap sends the caller to qts(): 16 x 32 and 128 x 128 both end here.
        if (state != QIcon::Off || size.width() != size.height()
            || (size.width() != 16 && size.width() != 32))
            return {};
        // A reference into the map, so the assignment below stores the drawing. A failed read
        // leaves it null and is tried again at the next request.
        QPixmap &read = m_read[size.width()];
        if (read.isNull())
            read = readPng(fileFor(size.width()));
        // Only the normal drawing is kept. Other modes are made anew each time, so they follow the
        // current palette and style.
        if (mode == QIcon::Normal || read.isNull())
            return read;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, read, &option);
    }

    // Built at the first call, so an icon that drawn() can serve alone never adds the three files.
    const QIcon &qts()
    {
        if (m_qts.isNull()) {
            for (const int size : { 16, 32, 128 })
                m_qts.addFile(fileFor(size), QSize(size, size));
        }
        return m_qts;
    }

    std::map<int, QPixmap> m_read;
    QIcon m_qts;
};

} // namespace

QIcon fallbackOkIcon()
{
    return QIcon(new FallbackOkIconEngine);
}
