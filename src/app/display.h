#pragma once

#include <memory>

class HeldStderr;
class QApplication;

// Picks the display the game runs on before Qt starts: the user's choice of Qt platform
// where there is one (QT_QPA_PLATFORM, which -platform and -display set); native Wayland
// where the compositor draws its clients' window frames itself, as KDE's KWin does;
// X where an X server answers (under XWayland too, where the desktop frames and centres the
// window and keeps boxes over it); and native Wayland where only a compositor answers. Where what
// was asked for, or any display at all, cannot be reached, it says so in one line on stderr and
// gives false.
bool chooseDisplay();

// The application on the platform chosen, at a scale within the game's bounds on every
// screen, settled with its X server where it runs on X. Where the platform fails to start,
// the game ends there with one line and status 1, and what the start held back of what was
// said before is dropped.
std::unique_ptr<QApplication> startApplication(int &argc, char *argv[], HeldStderr &start);
