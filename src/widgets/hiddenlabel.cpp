#include "hiddenlabel.h"

HiddenLabel::HiddenLabel(const QColor &background, const QRect &box, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setGeometry(box);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, background);
    setPalette(colours);
}

// Text in the window's colour, smoothed onto the window, still leaves a trace of its
// shape one level off the background; a transparent label with no ink shows exactly
// the window, and costs no glyphs.
void HiddenLabel::paintEvent(QPaintEvent *) { }
