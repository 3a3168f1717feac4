#include "devicepixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

struct Scale
{
    qreal ratio = 1;
    QPointF origin;
};

// On Wayland the ratio takes in the compositor's scale of its output, which the places
// assistive technology reads there do not count, and no client learns where its windows
// stand: there the places go as Qt gives them.
Scale scaleOf(const QWindow *window)
{
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        return {};
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = window ? window->devicePixelRatio() : qGuiApp->devicePixelRatio();
    return { ratio, screen ? QPointF(screen->geometry().topLeft()) : QPointF() };
}

} // namespace

QRect toDevicePixels(const QRectF &unscaled, const QWindow *window)
{
    const Scale scale = scaleOf(window);
    const QPointF topLeft = scale.origin + (unscaled.topLeft() - scale.origin) * scale.ratio;
    return { topLeft.toPoint(), (unscaled.size() * scale.ratio).toSize() };
}

QRect toDevicePixelEdges(const QRectF &unscaled, const QWindow *window)
{
    const Scale scale = scaleOf(window);
    const QPointF topLeft = scale.origin + (unscaled.topLeft() - scale.origin) * scale.ratio;
    const QPointF bottomRight
        = scale.origin + (unscaled.bottomRight() - scale.origin) * scale.ratio;
    const QPoint left = topLeft.toPoint();
    const QPoint right = bottomRight.toPoint();
    return { left.x(), left.y(), right.x() - left.x(), right.y() - left.y() };
}

QPointF fromDevicePixels(const QPointF &device, const QWindow *window)
{
    const Scale scale = scaleOf(window);
    return scale.origin + (device - scale.origin) / scale.ratio;
}
