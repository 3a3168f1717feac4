#pragma once

#include <QLabel>

// A label in the window's own colour that draws none of its text: it holds a value of the
// game on the window without showing it. Assistive technology sees it as invisible and
// without text, or a screen reader would read the hidden number aloud.
class HiddenLabel : public QLabel
{
    Q_OBJECT

public:
    HiddenLabel(const QColor &background, const QRect &box, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
