#pragma once

#include <QRect>

class QWindow;

// Where a rectangle in Qt's unscaled screen coordinates is drawn, in the screen's own
// pixels: what a magnifier or a screen reader's highlight needs. Scaled as Qt scales the
// window's place to its native one, about the screen's top left corner, each edge
// rounded. Without a window, as on the primary screen. On Wayland, unchanged.
QRect toDevicePixels(const QRectF &unscaled, const QWindow *window);
// The same with each of the four edges rounded where it falls, for places that lie side by
// side, as the characters of a line do: where one ends the next begins, at any scale, so
// that every device pixel between them belongs to exactly one.
QRect toDevicePixelEdges(const QRectF &unscaled, const QWindow *window);
// And back, for a point assistive technology asks about.
QPointF fromDevicePixels(const QPointF &device, const QWindow *window);
