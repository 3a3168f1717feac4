/*
 * Lets the base style draw first, then lays a ring over focused push buttons and line edit frames.
 */
#include "focusringstyle.h"

#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int RingWidth = 2;

void drawRing(QPainter *painter, const QRect &outside, const QColor &colour)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect inside = outside.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
    // The clip leaves only the band between the rectangles: for 100 x 30 outside, the inner 96 x
    // 26 is left alone by the fill. The restore below gives the caller its own clip back.
    painter->setClipRegion(QRegion(outside).subtracted(inside));
    painter->fillRect(outside, colour);
    painter->restore();
}

bool focused(const QStyleOption *option)
{
    // Styles may be called without an option, which counts as not focused.
    return option && (option->state & QStyle::State_HasFocus);
}

} // namespace

FocusRingStyle::FocusRingStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    // The base goes first, or the button's own drawing would cover the ring.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && focused(option))
        drawRing(painter, option->rect.adjusted(1, 1, -1, -1),
                 option->palette.color(QPalette::ButtonText));
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameLineEdit && focused(option))
        drawRing(painter, option->rect, option->palette.color(QPalette::Text));
}
