#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <optional>

// Keeps the scale the game is drawn at within 0.5 to 8, whatever sets it: at half the size
// the window and its text can still be made out, and eight times is more than the densest
// screens ask for while a window of that scale still takes only some tens of megabytes.
// Qt scales by QT_SCALE_FACTOR times the screen's factor in QT_SCREEN_SCALE_FACTORS times the
// screen's own ratio, which on X follows QT_FONT_DPI or the X server's DPI; its text scales
// with the logical DPI as well where it does not follow the ratio.

// Before Qt starts: each of the three settings refused where it is no number Qt can use, or
// bounded on its own. Gives a line for each setting refused or bounded.
QByteArrayList boundScaleSettings();

// Once Qt knows its screens, and with them what the settings give together, which Qt works
// out from each screen's DPI and ratio in more ways than can be told before: where a screen
// would still take the game out of the bounds, sets QT_SCALE_FACTOR to bring it in and gives
// the line saying so; the application is then to be made anew. Qt's global factor scales
// every screen's ratio by itself and leaves its logical DPI alone.
std::optional<QByteArray> boundScreenScale();
