#pragma once

#include <QProxyStyle>

// The platform's style with a focus ring that a low-vision player can find: 2 pixels in the
// colour of the control's text, which stands out from its face and from the window around
// it, where the platform's own ring is 1 pixel in a tint of the selection colour. On a
// button it lies 1 pixel inside the edge, so that it stays whole where a neighbour overlaps
// that edge; on the entry it covers the frame, keeping clear of the text.
class FocusRingStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // With no base, the platform's own style for the application.
    explicit FocusRingStyle(QStyle *base = nullptr);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
