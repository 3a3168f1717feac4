/*
 * Makes the icon's pictures on request. The engine reduces the area asked for to its shorter side,
 * and face() returns the prerendered image of that size, or draws one where there is none.
 */
#include "trefomaticon.h"

#include "prerenderedfaces.h"
#include "trefomatface.h"

#include <QIconEngine>
#include <QPainter>

namespace {

QImage face(int size)
{
    const QImage prerendered = prerenderedFace(size);
    return prerendered.isNull() ? trefomatFace(size) : prerendered;
}

class TrefomatIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // The square face is stretched to the rectangle: 40 x 20 gets the 20-pixel face drawn 40
        // wide.
        painter->drawImage(rect, face(qMin(rect.width(), rect.height())));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(face(qMin(size.width(), size.height())));
    }

    // The sizes a window manager is offered; it scales the nearest, and any other size is
    // still drawn when asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : prerenderedFaceSizes())
            sizes.append(QSize(size, size));
        return sizes;
    }

    // The engine holds no state, so a new one is a full copy.
    QIconEngine *clone() const override { return new TrefomatIconEngine; }
    QString key() const override { return QStringLiteral("TrefomatIconEngine"); }
};

} // namespace

QIcon trefomatIcon()
{
    // The icon takes ownership of the engine.
    return QIcon(new TrefomatIconEngine);
}
