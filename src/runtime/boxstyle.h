#pragma once

#include "focusringstyle.h"

// The application's style for the game's message boxes, with its focus ring, and one
// difference that shows nowhere: where no icon theme is set, the OK button's icon is the
// one Qt falls back to, read only when the button is drawn.
class BoxStyle : public FocusRingStyle
{
    Q_OBJECT

public:
    BoxStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    QIcon m_ok;
};
