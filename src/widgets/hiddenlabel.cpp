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
