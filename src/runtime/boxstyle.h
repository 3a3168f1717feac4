#pragma once

#include <QProxyStyle>

// The application's style for the game's message boxes, with one difference that shows
// nowhere: where no icon theme is set, the OK button's icon is the one Qt falls back to,
// but its images are read when the button is drawn, one size of three. Qt reads all three
// as it makes the box, only to learn their sizes, which their names already give.
class BoxStyle : public QProxyStyle
{
    Q_OBJECT

public:
    BoxStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    QIcon m_ok;
};
